tarnwick_fuzz(fuzz_receiver fuzz_receiver.cpp link)
