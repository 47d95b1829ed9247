#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test headless, twice over:
#   build/           the normal build (the default compiler, g++);
#   build-sanitize/  a build with AddressSanitizer and UndefinedBehaviorSanitizer
#                    (clang++ where installed), their default checks, none suppressed;
#                    no benchmarks, which have nothing to measure there.
# A compiler cache is used where installed (CMakeLists.txt), kept in the user's cache
# folder, so that a later run or another clone on the machine compiles only changes.
# Both build with warnings as errors. In each, every GoogleTest program that ctest
# knows also runs once with all its tests in one process, repeated and shuffled,
# so that no test depends on another's leftovers or order; then ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=${JOBS:-$(nproc)}  # JOBS=3 bash scripts/test.sh on a shared machine

# A delayed lambda without a context object can run in a later test, on the locals
# of a test that is over: tests give it one (testing/test_scope.h).
check_delayed_lambdas() {
  local found
  found=$(grep -rnE 'singleShot\([^,()]+, *\[' --include='*.cpp' --include='*.h' \
            $(find . -path ./build\* -prune -o -type d -name tests -print) || true)
  if [ -n "$found" ]; then
    echo "QTimer::singleShot lambdas without a context object (use zarmeti_test::scope()):" >&2
    echo "$found" >&2
    return 1
  fi
}

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
}

# One line per GoogleTest run that ctest knows: what it runs, a tab, and the shell
# command that runs it in its tests' folder and environment. Tests found by
# gtest_discover_tests give their program once, with all its tests but the suites
# that need an X server; a test added by hand that runs a GoogleTest program with a
# filter (those suites under xvfb-run) gives its own command.
gtest_programs() {
  ctest --test-dir "$1" --show-only=json-v1 | jq -r '
    .tests
    | map(select(.command != null and (.command[1:] | any(startswith("--gtest_filter=")))))
    | map(. + {run: (if (.command | index("--gtest_also_run_disabled_tests"))
                     then [.command[0], "--gtest_filter=-*OnX11.*"] else .command end)})
    | unique_by(.run)[]
    | (.properties // []) as $p
    | ([$p[] | select(.name == "ENVIRONMENT") | .value[]]
       + [$p[] | select(.name == "ENVIRONMENT_MODIFICATION") | .value[]
          | capture("^(?<k>[^=]+)=set:(?<v>.*)$") | "\(.k)=\(.v)"]) as $env
    | ([$p[] | select(.name == "WORKING_DIRECTORY") | .value] + ["."])[0] as $dir
    | "\(.run | join(" "))\tcd \($dir | @sh) && timeout 1200 env \($env | @sh) \(.run | @sh)"'
}

run_repeated_and_shuffled() {
  local dir=$1 program command log passed=0 failed=0
  log=$(mktemp)
  while IFS=$'\t' read -r program command; do
    if (eval "$command --gtest_repeat=2 --gtest_shuffle") >"$log" 2>&1; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "FAILED repeated and shuffled: $program" >&2
      grep -aE '^\[  FAILED  \]|Failure|ERROR|runtime error|random seed' "$log" | head -40 >&2 || true
      tail -n 40 "$log" >&2
    fi
  done < <(gtest_programs "$dir")
  rm -f "$log"
  echo "GoogleTest runs of $dir repeated and shuffled: $passed passed, $failed failed"
  [ "$passed" -gt 0 ] && [ "$failed" -eq 0 ]
}

run_ctest() {
  ctest --test-dir "$1" --no-tests=error --output-on-failure --parallel "$jobs" --timeout 600
}

check_delayed_lambdas

build build
run_repeated_and_shuffled build
run_ctest build

sanitizer_compiler=()
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  sanitizer_compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
build build-sanitize -DZARMETI_SANITIZE=ON -DZARMETI_BENCHMARKS=OFF "${sanitizer_compiler[@]}"
export UBSAN_OPTIONS=print_stacktrace=1
run_repeated_and_shuffled build-sanitize
run_ctest build-sanitize
