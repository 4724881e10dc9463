# Thin wrapper around CMake. `make test` is what CI runs.
JOBS      ?= $(shell nproc)
# Tests run 16 at a time however few the cores: most of them wait on servers, windows and child programs.
TEST_JOBS ?= $(shell n=$$(nproc); [ $$n -gt 16 ] && echo $$n || echo 16)
TEST_DIR  ?= build/test
REL_DIR   ?= build/release
FUZZ_DIR  ?= build/fuzz
FUZZ_SECONDS ?= 60
CTEST_TIMEOUT ?= 300
# WERROR=ON (CI) makes every compiler warning on the suite's own sources an error.
WERROR    ?= OFF

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# A unit the cache has not seen is compiled once, its headers read from the compiler's own list of them,
# without a second pass through the preprocessor to find them.
export CCACHE_DEPEND := 1

.PHONY: deps test test-release bench run fuzz clean install-desktop

deps:
	scripts/install-deps

# Every build is made with clang 14: the sanitized test build also builds the fuzz programs, so that
# make test runs them over their corpus; the optimised build of make run and make bench uses the same
# compiler. A build folder configured with another compiler is configured anew.
CLANG_CC  ?= clang-14
CLANG_CXX ?= clang++-14
# Ninja starts each step itself, where the Makefiles of CMake run a make and a dependency scan a target; a
# folder configured for the other generator is configured anew too.
GENERATOR ?= Ninja
configured = { grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*$(CLANG_CXX)$$' $(1)/CMakeCache.txt && \
  grep -qs '^CMAKE_GENERATOR:INTERNAL=$(GENERATOR)$$' $(1)/CMakeCache.txt; } || \
  rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles
# A build folder configured with the other WERROR is told the new one.
werror = [ ! -f $(1)/CMakeCache.txt ] || grep -qs '^VELMORA_WERROR:BOOL=$(WERROR)$$' $(1)/CMakeCache.txt || \
  cmake -DVELMORA_WERROR=$(WERROR) $(1) >/dev/null

$(TEST_DIR)/CMakeCache.txt:
	CC=$(CLANG_CC) CXX=$(CLANG_CXX) cmake -G '$(GENERATOR)' -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
	  -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF -DVELMORA_SHARED_LIBS=ON -DVELMORA_WERROR=$(WERROR)

.PHONY: configure-test build-test run-tests
configure-test: deps
	@$(call configured,$(TEST_DIR))
	@$(call werror,$(TEST_DIR))
	@$(MAKE) --no-print-directory $(TEST_DIR)/CMakeCache.txt

build-test: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)

# The folder whose tests run: the sanitized build's, or the optimised one's for test-release.
RUN_DIR ?= $(TEST_DIR)
run-tests:
	cd $(RUN_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(TEST_JOBS) --timeout $(CTEST_TIMEOUT)

test: build-test
	@$(MAKE) --no-print-directory run-tests RUN_DIR=$(TEST_DIR)

$(REL_DIR)/CMakeCache.txt:
	CC=$(CLANG_CC) CXX=$(CLANG_CXX) cmake -G '$(GENERATOR)' -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BENCH=ON \
	  -DVELMORA_WERROR=$(WERROR)

.PHONY: configure-release
configure-release: deps
	@$(call configured,$(REL_DIR))
	@$(call werror,$(REL_DIR))
	@$(MAKE) --no-print-directory $(REL_DIR)/CMakeCache.txt

# The optimised build that make run and make bench use, every test run on it as make test runs them on the
# sanitized one: a fault that only the optimiser shows reaches every user.
.PHONY: build-release
build-release: configure-release
	cmake --build $(REL_DIR) -j $(JOBS)

test-release: build-release
	@$(MAKE) --no-print-directory run-tests RUN_DIR=$(REL_DIR)

bench: build-release
	@for b in $(REL_DIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# `make run` starts the suite's main program; `make run PROGRAM=<executable> ARGS="..."` any other.
PROGRAM ?= plotwright
ARGS    ?=
# Every program of the suite is built, since they start one another from the folders beside their own (the
# designer's test view starts the reader, Startwright starts the reader).
SUITE     := plotwright fillwright sortwright routewright tallywright sendwright startwright
run: configure-release
	cmake --build $(REL_DIR) -j $(JOBS) --target $(sort $(SUITE) $(PROGRAM))
	@exe=$$(find $(REL_DIR) -path '*/CMakeFiles' -prune -o -type f -name '$(PROGRAM)' -perm -u+x -print | head -n 1); \
	  [ -n "$$exe" ] || { echo "no executable $(PROGRAM) in $(REL_DIR)"; exit 1; }; \
	  "$$exe" $(ARGS)

# Desktop entries for the built programs and the MIME types of form documents and design files.
install-desktop: configure-release
	cmake --build $(REL_DIR) -j $(JOBS)
	scripts/install-desktop $(REL_DIR)

# The fuzz programs are built twice. The test build (fuzz/) builds them as it builds everything, unoptimised,
# for the short runs of make test (its tests fuzz_run_<entry>). For the long runs of make fuzz they and the
# libraries they reach are built on their own in $(FUZZ_DIR), with the same sanitizers and checks (assertions
# included) but optimised: unoptimised, every call into the standard library's strings and containers is an
# instrumented call of its own, and the readers try a few hundred inputs a second where they try thousands
# optimised. The test build stays as it is.
$(FUZZ_DIR)/CMakeCache.txt:
	CC=$(CLANG_CC) CXX=$(CLANG_CXX) cmake -G '$(GENERATOR)' -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Fuzz \
	  -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" \
	  -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF -DVELMORA_SHARED_LIBS=ON -DVELMORA_WERROR=$(WERROR)

.PHONY: configure-fuzz build-fuzz
configure-fuzz: deps
	@$(call configured,$(FUZZ_DIR))
	@$(call werror,$(FUZZ_DIR))
	@$(MAKE) --no-print-directory $(FUZZ_DIR)/CMakeCache.txt

build-fuzz: configure-fuzz
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_programs

# Each fuzz program of $(FUZZ_DIR) runs FUZZ_SECONDS over its corpus, through the same tests fuzz_run_<entry>,
# and the inputs a second of every run are listed at the end. What a run finds new goes to
# $(FUZZ_DIR)/tests/fuzz/fuzz_run/<entry>, inputs that break a reader to
# $(FUZZ_DIR)/tests/fuzz/fuzz_run/findings/<entry>/; tests/fuzz/corpus is only read.
fuzz: build-fuzz
	cd $(FUZZ_DIR) && rm -f tests/fuzz/fuzz_run/*.rate && \
	  { FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -R '^fuzz_run_' -j $(JOBS) \
	  --timeout $$(( $(FUZZ_SECONDS) + 120 )); status=$$?; cat tests/fuzz/fuzz_run/*.rate; exit $$status; }

clean:
	rm -rf build
