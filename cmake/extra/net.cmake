# The local HTTPS server in tests/support speaks TLS through OpenSSL.
find_package(OpenSSL REQUIRED)
target_link_libraries(buzz_test_support PUBLIC OpenSSL::SSL OpenSSL::Crypto)
