// The benchmarks' entry point: the library's own, except that a benchmark that reports an error
// (a figure that did not do the work it claims) makes the run fail, so the smoke test catches it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The display the command line asks for, counting the runs that failed.
class FailureCountingReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) ++failures;
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    int failures = 0;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_{benchmark::CreateDefaultDisplayReporter()};
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailureCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failures == 0 ? 0 : 1;
}
