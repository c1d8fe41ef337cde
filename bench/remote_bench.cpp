// The controller's web answers: the largest one accepted (1 MiB) handled in
// its frame, and the frame's poll of four requests still in flight.
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/os/services.h"
#include "flow/game_setup.h"
#include "frontend/hb_api.h"
#include "support/test_server.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

struct Folder : hvx::bench::BenchFolder {
    Folder() : BenchFolder("hvx_remote_bench") {}
};

// A JSON object of up to 1 MiB: its head, then many small numbers (shape
// 0, the dearest to read), names (1, as a long pack list) or one long text (2).
std::string largest_answer(const std::string& head, int shape) {
    std::string body = "{" + head + ",\"pad\":";
    const std::size_t max = hvx::kRemoteDataMaxBytes;
    if (shape == 2) return body + "\"" + std::string(max - body.size() - 3, 'x') + "\"}";
    const std::string item = shape == 0 ? "12345," : "\"someone/some-pack\",";
    body += "[";
    while (body.size() + item.size() + 3 <= max)
        body += item;
    return body + "1]}";
}

struct Booted {
    Folder folder;
    hvx::World w;
    Booted() {
        hvx::set_log_to_stderr(false);
        hvx::LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = folder.path.string();
        hvx::setup_game(w, opts, hvx::offline_host());
        w.start(0);
        w.input.begin_frame();
        w.step_frame();
    }
};

// Kind 0 daily, 1 weekly, 2 update information; the shape of the rest.
void BM_LargestRemoteAnswer(benchmark::State& state) {
    Booted b;
    hvx::UberCont& uc = *hvx::uber(b.w);
    const int kind = static_cast<int>(state.range(0));
    const int shape = static_cast<int>(state.range(1));
    hvx::HttpEvent e;
    e.id = 7;
    e.state = hvx::HttpState::Done;
    e.status = 200;
    e.body = largest_answer(kind == 2 ? R"("version":2527,"versionName":"1.0")"
                                      : R"("seed":4242,"time":100,"char":16,"wep":126,"crown":14)",
                            shape);
    for (auto _ : state) {
        state.PauseTiming();
        uc.daily_request = kind == 0 ? 7 : -1;
        uc.weekly_request = kind == 1 ? 7 : -1;
        uc.update_request = kind == 2 ? 7 : -1;
        uc.get_daily_times = uc.get_weekly_times = 0;
        state.ResumeTiming();
        b.w.dispatch_http(e);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * e.body.size()));
}
BENCHMARK(BM_LargestRemoteAnswer)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"kind", "shape"})
    ->Unit(benchmark::kMillisecond);

// The start of a frame while four requests wait on a server that holds them.
void BM_PollFourRequestsInFlight(benchmark::State& state) {
    hvx::set_log_to_stderr(false);
    Folder folder;
    hvx::test::TestServer server;
    hvx::LaunchOptions opts;
    opts.headless = true;
    opts.data_dir = folder.path.string();
    hvx::Services services(opts);
    services.http.set_loopback_only(true);
    for (int i = 0; i < 4; ++i)
        services.http.get(server.url("/hang"));
    hvx::InputState input;
    // Until every request is connected and waiting.
    while (server.requests() < 4)
        services.dispatch(input, 320, 240);
    for (auto _ : state)
        services.dispatch(input, 320, 240);
    state.counters["in_flight"] = static_cast<double>(services.http.active());
}
BENCHMARK(BM_PollFourRequestsInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
