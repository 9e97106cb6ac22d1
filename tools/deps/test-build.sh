# Sourced by test.sh and monkey.sh, from the source tree: the sanitizer build both play and the
# environment its programs run in, kept in one place so that neither reconfigures the other's tree.

# Installs what is missing and configures build/test. The benchmarks and the fuzz targets are
# built there too, on the same libraries, so that every program a README command builds is
# compiled by the tests: each benchmark makes one short pass (label bench_smoke) and each fuzz
# target, all in one program with a plain main, runs once over its seeds (label fuzz_seeds).
# bench.sh and fuzz.sh still build their own optimised and libFuzzer trees. clang compiles it
# (cmake/Velm.cmake says why); a tree configured with another compiler is configured anew.
configure_test_build() {
  ./tools/deps/install-deps.sh
  cmake -S . -B build/test -G Ninja -DCMAKE_C_COMPILER="$(command -v clang)" \
    -DCMAKE_CXX_COMPILER="$(command -v clang++)" -DCMAKE_BUILD_TYPE=Debug -DVELM_SANITIZE=ON \
    -DVELM_WERROR=ON -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCH=ON -DVELM_BUILD_FUZZ=ON \
    -DVELM_FUZZ_PLAIN_DRIVER=ON >/dev/null
}

# The sanitizer settings the tests' own entries carry (cmake/Velm.cmake says why each) and the
# headless GL platform.
export_test_env() {
  local asan_options
  asan_options=$(sed -n 's/^set(VELM_TEST_ASAN_OPTIONS "\(.*\)")$/\1/p' cmake/Velm.cmake)
  export ASAN_OPTIONS="$asan_options:${ASAN_OPTIONS:-}" LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
  export EGL_PLATFORM=surfaceless
}
