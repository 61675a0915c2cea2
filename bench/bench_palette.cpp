// The colour palette files at sizes a hand-edited or machine-made file can
// reach: a palette file with 16,000 custom colours, one with 32,000 junk
// sections, and a colour list of 1,000 colours. Read and written alone, and
// through the palette window as start-up creates it and as Load reads the
// list. In the windows' executable, as the window needs a QApplication.

#include "palette/palettedialog.h"
#include "palette/palettefile.h"
#include "ui/colorcombo.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

enum Kind
{
    CustomColours,
    JunkSections
};

// A folder holding a palette file of the kind given and a 1,000-colour list.
class PaletteFolder
{
public:
    explicit PaletteFolder(Kind kind)
    {
        QByteArray text = "[Settings]\nCustom Template=Custom Color %d\n[Color Names]\n"
                          "clRed=Red\n[Custom Colors]\n";
        if (kind == CustomColours) {
            for (int i = 0; i < 16000; ++i)
                text += '$' + QByteArray::number(0x100000 + i * 97, 16).toUpper() + "=\n";
        } else {
            for (int i = 0; i < 32000; ++i)
                text += "[Section " + QByteArray::number(i) + "]\nentry=" + QByteArray::number(i) +
                        "\n";
        }
        write(palette(), text);
        QByteArray list;
        for (int i = 0; i < 1000; ++i)
            list += QByteArray::number(0x200000 + i * 13) + '\n';
        write(PaletteFile::colorListPath(dir.path()), list);
    }
    QString path() const { return dir.path(); }
    QString palette() const { return PaletteFile::palettePath(dir.path()); }

private:
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file));
    }
    QTemporaryDir dir;
};

void BM_PaletteFile_Read(benchmark::State &state)
{
    const PaletteFolder folder(Kind(state.range(0)));
    PaletteFile::Contents contents;
    for (auto _ : state) {
        if (!PaletteFile::read(folder.palette(), &contents)) {
            state.SkipWithError("cannot read the palette file");
            break;
        }
    }
    state.counters["customs"] = double(contents.customColors.size());
}
BENCHMARK(BM_PaletteFile_Read)
    ->ArgName("junk")
    ->Arg(CustomColours)
    ->Arg(JunkSections)
    ->Unit(benchmark::kMillisecond);

// Closing the palette window rewrites the file, keeping its other sections.
void BM_PaletteFile_Write(benchmark::State &state)
{
    const PaletteFolder folder(Kind(state.range(0)));
    PaletteFile::Contents contents;
    PaletteFile::read(folder.palette(), &contents);
    for (auto _ : state) {
        if (!PaletteFile::write(folder.palette(), contents.customTemplate, contents.colorNames,
                                contents.customColors)) {
            state.SkipWithError("cannot write the palette file");
            break;
        }
    }
}
BENCHMARK(BM_PaletteFile_Write)
    ->ArgName("junk")
    ->Arg(CustomColours)
    ->Arg(JunkSections)
    ->Unit(benchmark::kMillisecond);

// The palette window as start-up creates it: the palette file read into its
// colour list.
void BM_PaletteDialog_Create(benchmark::State &state)
{
    const PaletteFolder folder(Kind(state.range(0)));
    int listed = 0;
    for (auto _ : state) {
        PaletteDialog dialog(folder.path());
        listed = dialog.findChild<ColorCombo *>(QStringLiteral("cbColors"))->count();
    }
    state.counters["listed"] = listed;
}
BENCHMARK(BM_PaletteDialog_Create)
    ->ArgName("junk")
    ->Arg(CustomColours)
    ->Arg(JunkSections)
    ->Unit(benchmark::kMillisecond);

// Load in the palette window: the 1,000-colour list replaces the custom colours.
void BM_PaletteDialog_LoadColourList(benchmark::State &state)
{
    const PaletteFolder folder(JunkSections);
    PaletteDialog dialog(folder.path());
    auto *load = dialog.findChild<QPushButton *>(QStringLiteral("btnLoad"));
    auto *colours = dialog.findChild<ColorCombo *>(QStringLiteral("cbColors"));
    for (auto _ : state) {
        load->click();
        benchmark::DoNotOptimize(colours->count());
    }
    state.counters["customs"] = double(colours->customColors().size());
}
BENCHMARK(BM_PaletteDialog_LoadColourList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
