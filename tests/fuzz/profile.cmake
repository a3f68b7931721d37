tarnwick_fuzz(fuzz_profile fuzz_profile.cpp profile)
