# Thin wrapper around CMake. `make test` is what CI runs.
JOBS      ?= $(shell nproc)
TEST_DIR  ?= build/test
REL_DIR   ?= build/release
FUZZ_DIR  ?= build/fuzz
FUZZ_SECONDS ?= 60
CTEST_TIMEOUT ?= 300

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: deps fuzz-deps test bench run fuzz clean install-desktop

deps:
	scripts/install-deps

$(TEST_DIR)/CMakeCache.txt:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_SHARED_LIBS=ON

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
PROGRAM ?= plotwright
ARGS    ?=
run: deps $(REL_DIR)/CMakeCache.txt
	cmake --build $(REL_DIR) -j $(JOBS) --target $(PROGRAM)
	@exe=$$(find $(REL_DIR) -path '*/CMakeFiles' -prune -o -type f -name '$(PROGRAM)' -perm -u+x -print | head -n 1); \
	  [ -n "$$exe" ] || { echo "no executable $(PROGRAM) in $(REL_DIR)"; exit 1; }; \
	  "$$exe" $(ARGS)

# Desktop entries for the built programs and the MIME types of form documents and design files.
install-desktop: deps $(REL_DIR)/CMakeCache.txt
	cmake --build $(REL_DIR) -j $(JOBS)
	scripts/install-desktop $(REL_DIR)

# The fuzzing build: clang with libFuzzer and the sanitizers, in its own folder. Each fuzz program runs
# FUZZ_SECONDS over its corpus: what it finds new goes to $(FUZZ_DIR)/corpus/<entry>, inputs that break a
# reader to $(FUZZ_DIR)/findings/<entry>/; the regression corpus in tests/fuzz/corpus is only read.
# Qt's font caches grow with the inputs of the entries that lay out text, so a leak check after each of
# their inputs would cost nine tenths of the speed: they run without it, and make test's replay of the
# corpus checks them for leaks at exit.
FUZZ_WITHOUT_LEAK_CHECK ?= designer_page reader_page rtf design_file import clipboard
$(FUZZ_DIR)/CMakeCache.txt:
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
	  -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=OFF -DVELMORA_BENCH=OFF

fuzz-deps:
	scripts/install-deps fuzz

fuzz: fuzz-deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_programs
	@failed=""; for program in $(FUZZ_DIR)/fuzz/fuzz_*; do \
	  [ -f "$$program" ] && [ -x "$$program" ] || continue; entry=$${program##*/fuzz_}; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$entry $(FUZZ_DIR)/findings/$$entry; \
	  echo "== $$entry ($(FUZZ_SECONDS) s)"; leaks=1; \
	  case " $(FUZZ_WITHOUT_LEAK_CHECK) " in *" $$entry "*) leaks=0;; esac; \
	  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	    "$$program" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 -detect_leaks=$$leaks \
	    -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/findings/$$entry/ $(FUZZ_DIR)/corpus/$$entry tests/fuzz/corpus/$$entry \
	    || failed="$$failed $$entry"; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: findings in:$$failed (see $(FUZZ_DIR)/findings/)"; exit 1; fi

clean:
	rm -rf build
