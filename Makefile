# The commands a user needs: make run, make test (see README.md).
BUILD_DIR ?= build
JOBS ?= 2
ZIRPA_HOME ?= $(HOME)/.local/share/zirpa
export ZIRPA_HOME

.PHONY: all deps build run install test bench clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS)

install: build
	@scripts/install.sh $(BUILD_DIR)/stage "$(ZIRPA_HOME)"

run: install
	"$(ZIRPA_HOME)/zirpa"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DZIRPA_BUILD_TESTS=OFF -DZIRPA_BUILD_BENCH=ON
	cmake --build $(BUILD_DIR)-bench -j$(JOBS)
	cd $(BUILD_DIR)-bench && for b in $$(find bench -maxdepth 1 -type f -executable -name 'zirpa_bench_*' | sort); do "./$$b" || exit 1; done

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench
