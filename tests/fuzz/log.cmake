tarnwick_fuzz(fuzz_log_file fuzz_log_file.cpp logging)
tarnwick_fuzz(fuzz_mdl_file fuzz_mdl_file.cpp logging)
