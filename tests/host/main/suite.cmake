# The backend server listens on the fixed port 3333.
set_tests_properties(host_main PROPERTIES RESOURCE_LOCK port3333)
