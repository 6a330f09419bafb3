# make run   — install what is missing, build, prepare run/ and start the program
# make test  — install what is missing, build, run every test
# make build — install what is missing and build
# make bench — build the benchmarks and print their table (databases made once)
BUILD_DIR ?= build
JOBS ?= 2
BENCHES = bench_linestore bench_statistics bench_vwgenel bench_report bench_exportgrid bench_export

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/make-workdir.sh $(BUILD_DIR)/halfatura run
	cd run && ../$(BUILD_DIR)/halfatura

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(BENCHES)
	@bash scripts/bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
