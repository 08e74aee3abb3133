# The commands a user needs: make run, make test (see README.md).
BUILD_DIR ?= build
JOBS ?= 2
ZIRPA_HOME ?= $(HOME)/.local/share/zirpa
export ZIRPA_HOME

.PHONY: all deps build program run install uninstall test bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Everything: the program, its folder's files and the tests.
build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS)

# Only the program and its folder's files (the stage folder), no tests.
program: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS) --target zirpa zirpa_data

# The program folder, the application menu entry and the icons.
install: program
	@scripts/install.sh $(BUILD_DIR)/stage "$(ZIRPA_HOME)"

# Removes what install put in place and the autostart entry; the diary stays.
uninstall:
	@scripts/uninstall.sh "$(ZIRPA_HOME)" $(BUILD_DIR)/stage

run: install
	"$(ZIRPA_HOME)/zirpa"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DZIRPA_BUILD_TESTS=OFF -DZIRPA_BUILD_BENCH=ON
	cmake --build $(BUILD_DIR)-bench -j$(JOBS)
	cd $(BUILD_DIR)-bench && for b in $$(find bench -maxdepth 1 -type f -executable -name 'zirpa_bench_*' | sort); do "./$$b" || exit 1; done

# libFuzzer programs built with clang in their own folder, each run for
# FUZZ_SECONDS from a copy of its seed corpus; fails when one finds a crash.
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/install-fuzz-deps.sh
	cmake -S . -B $(BUILD_DIR)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZIRPA_BUILD_TESTS=OFF -DZIRPA_BUILD_FUZZ=ON
	cmake --build $(BUILD_DIR)-fuzz -j$(JOBS) --target zirpa_fuzzers
	fuzz/run-fuzzers.sh $(BUILD_DIR)-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-fuzz
