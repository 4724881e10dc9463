# Thin wrapper around CMake. `make test` is what CI runs.
JOBS      ?= $(shell nproc)
TEST_DIR  ?= build/test
REL_DIR   ?= build/release
CTEST_TIMEOUT ?= 300

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: deps test bench run clean

deps:
	scripts/install-deps

$(TEST_DIR)/CMakeCache.txt:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF

test: deps $(TEST_DIR)/CMakeCache.txt
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout $(CTEST_TIMEOUT)

$(REL_DIR)/CMakeCache.txt:
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BENCH=ON

bench: deps $(REL_DIR)/CMakeCache.txt
	cmake --build $(REL_DIR) -j $(JOBS)
	@for b in $(REL_DIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# `make run` starts the suite's main program; `make run PROGRAM=<executable> ARGS="..."` any other.
PROGRAM ?= sortwright
ARGS    ?=
run: deps $(REL_DIR)/CMakeCache.txt
	cmake --build $(REL_DIR) -j $(JOBS) --target $(PROGRAM)
	@exe=$$(find $(REL_DIR) -path '*/CMakeFiles' -prune -o -type f -name '$(PROGRAM)' -perm -u+x -print | head -n 1); \
	  [ -n "$$exe" ] || { echo "no executable $(PROGRAM) in $(REL_DIR)"; exit 1; }; \
	  "$$exe" $(ARGS)

clean:
	rm -rf build
