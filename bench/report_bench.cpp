// The running report with a job value of growing length: the time must grow with the length, not
// with its square (a value of 400 kB once took 18 s to lay out).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/gui/thauptform.h"

namespace {

using namespace tf;

class NoHost final : public MainWindowHost {
public:
    void StartUp() override {}
    void Activated() override {}
    bool CloseQuery() override { return true; }
    bool Abort() override { return false; }
    void ShowJobWindow() override {}
    void JobLoadCommand() override {}
    void JobNewCommand() override {}
    void ShowResults() override {}
    void LoadSavedResult() override {}
    void ShowPreferences() override {}
    void ShowHelpTopic(int) override {}
    void OpenFaq() override {}
    bool StartUpdater() override { return false; }
    std::string ExportFolder() override { return {}; }
};

void BM_ReportLineWithALongValue(benchmark::State& state) {
    NoHost host;
    THauptform window(host);
    window.show();
    const std::string value(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        window.ClearReport();
        window.Report(ReportLine::WithValue("ID5021", value));
        window.SetStaticFile(value);
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReportLineWithALongValue)->Arg(100 << 10)->Arg(400 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
