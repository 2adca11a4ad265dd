/*
 * Supplies export tests with a fixed result, a fixed moment and the golden files to compare with.
 * The snapshot is filled in by hand instead of coming from a search, so its counts, texts and
 * flags have to be kept consistent here.
 */
#include "export_fixture.h"

#include "test_env.h"

namespace tf::test {

namespace {

ExportFile File(std::string name, std::string folder, int64_t size, double date) {
    ExportFile f;
    f.Data.Name = std::move(name);
    f.Data.Size = size;
    f.Data.Date = date;
    f.Folder = std::move(folder);
    return f;
}

}  // namespace

ExportSnapshot SampleExportSnapshot(const std::string& folder) {
    ExportSnapshot s;
    ExportGroup g1{"9E107D9D372BB6826BD81D3542A419D6", {}};
    // Dates count days, with the time of day as a fraction: 52215 of 86400 seconds is 14:30:15. A
    // whole number, as in the next file, means midnight.
    g1.Files.push_back(File("Tom & Jerry <1>.txt", "/data/M\u00FCller/", 1000, 46086 + 52215.0 / 86400));
    g1.Files.push_back(File("say \"hi\";now.txt", "/data/plain/", 1000, 45659));
    ExportGroup g2{"E4D909C290D0FB1CA068FFADDF22CBD0", {}};
    g2.Files.push_back(File("Gr\u00FC\u00DFe.doc", "/home/u/\u4E2D/", 536870912, 45650 + 29109.0 / 86400));
    ExportFile handled = File("x.doc", "/proc/x/", 536870912, 45108 + 86399.0 / 86400);
    // The flags are set before push_back, which stores a copy.
    handled.HasCheckBox = false;
    handled.Disabled = true;
    handled.InSystemFolder = true;
    handled.InProtectedFolder = true;
    g2.Files.push_back(handled);
    // This has to run before s.Groups takes its copies of g1 and g2, or the files in the snapshot
    // would lack their checksums.
    for (auto* g : {&g1, &g2})
        for (auto& f : g->Files)
            f.Data.Checksum = g->Checksum;
    s.Groups = {g1, g2};
    s.Columns = DefaultExportColumns(LangGerman, false);
    // This text, ResultCount and the groups above agree on four files, but none is computed from
    // another, so they must change together.
    s.CounterText = "4 Dateien in 2 Gruppen";
    s.JobDescription = "Fotos & <Musik>";
    s.JobFile = "/jobs/Fotos & Musik.tfjb";
    s.HashType = 1;
    s.DateIsAccess = false;
    s.FolderProtection = true;
    s.FileCount = 10;
    s.ResultCount = 4;
    s.PreCountTotal = 12;
    s.ExportFolder = folder;
    s.ProgramFolder = folder;
    s.DatedNames = false;
    s.XmlRevision = "2";
    s.Language = LangGerman;
    s.GermanLocale = true;
    s.Format = GermanFormatSettings();
    s.ProgramVersion = "1.0.0.1";
    s.UserName = "Erika Muster";
    return s;
}

QDateTime SampleExportMoment() { return QDateTime(QDate(2026, 12, 17), QTime(13, 45, 7)); }

std::string GoldenFile(const std::string& name) {
    return FileText(SourceDir() + "/tests/results/golden/" + name);
}

}  // namespace tf::test
