// Given print jobs, we should get one PDF per job on US Letter pages, with the
// text at its columns, page breaks where the job makes them, never an
// overwritten file, and a note that says where each job went.

#include "qt/QtPrinter.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tav;

namespace {

// A clock stopped at 14:05:09 on 15 March 2002.
struct StoppedClock : Clock {
    std::string today() override { return "03-15-2002"; }
    std::string timeOfDay() override { return "14:05:09"; }
};

// A printer writing PDFs into a folder (or to the printer named), with the
// notes it gives.
struct PdfPrinter {
    explicit PdfPrinter(const QString& folder, std::string printerName = "pdf")
        : printer(
            [folder, printerName] {
                Settings settings;
                settings.printer = printerName;
                settings.pdfFolder = folder.toStdString();
                return settings;
            },
            [this](const std::string& note) { notes.push_back(QString::fromStdString(note)); }, &clock)
    {
    }
    StoppedClock clock;
    QtPrinter printer;
    QStringList notes;
};

QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

int pageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(file.readAll());
    return static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Runs a job written as letters: L a ten-point line, B a 36-point line,
// P a page break, E the end of the document. False when an end failed.
bool runJob(Printer& printer, const QString& steps)
{
    bool delivered = true;
    int line = 0;
    for (QChar step : steps) {
        switch (step.toLatin1()) {
        case 'L':
            printer.print(17, "line " + std::to_string(++line), true);
            break;
        case 'B':
            printer.setFont("Andale Mono", 36);
            printer.print(1, "        ", true);
            printer.setFont("Andale Mono", 10);
            break;
        case 'P':
            printer.newPage();
            break;
        case 'E':
            delivered = printer.endDocument() && delivered;
            break;
        }
    }
    return delivered;
}

// The words of the folder's only PDF with their boxes (pdftotext -bbox), or
// a null string when pdftotext is not installed.
QString wordBoxes(const QString& folder)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return {};
    QProcess run;
    run.start(pdftotext,
        {QStringLiteral("-bbox"), QDir(folder).filePath(pdfsIn(folder).first()), QStringLiteral("-")});
    run.waitForFinished();
    return QString::fromUtf8(run.readAllStandardOutput());
}

} // namespace

class QtPrinterTest : public QObject {
    Q_OBJECT

private slots:
    void pagesOfAJob_data();
    void pagesOfAJob();
    void lastPageFirstJobReadsInOrderInAPdf_data();
    void lastPageFirstJobReadsInOrderInAPdf();
    void textStandsAtItsColumn();
    void overlongLinePrintsWholeInsideTheMargin();
    void jobsNeverOverwriteEachOther();
    void destination_data();
    void destination();
    void unwritableFolderIsReported();
    void fullDiskKeepsNothingHalfWritten_data();
    void fullDiskKeepsNothingHalfWritten();
    void pdfsArePrivate();
};

void QtPrinterTest::pagesOfAJob_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("pages");
    QTest::newRow("two pages") << QStringLiteral("LPLE") << 2;
    QTest::newRow("a closing page break leaves no blank sheet") << QStringLiteral("LLPE") << 1;
    QTest::newRow("two breaks leave a blank page between") << QStringLiteral("LPPLE") << 3;
    QTest::newRow("top line and 69 lines fit a page")
        << QStringLiteral("B") + QString(69, QLatin1Char('L')) + QStringLiteral("E") << 1;
    QTest::newRow("lines past the bottom margin go on a new page")
        << QStringLiteral("B") + QString(75, QLatin1Char('L')) + QStringLiteral("E") << 2;
}

void QtPrinterTest::pagesOfAJob()
{
    QFETCH(QString, steps);
    QFETCH(int, pages);
    QTemporaryDir dir;
    PdfPrinter pdf(dir.path());
    QVERIFY(runJob(pdf.printer, steps));
    const QStringList files = pdfsIn(dir.path());
    QCOMPARE(files.size(), 1);
    QCOMPARE(pageCount(dir.filePath(files.first())), pages);
}

void QtPrinterTest::lastPageFirstJobReadsInOrderInAPdf_data()
{
    QTest::addColumn<bool>("lastPageFirst");
    QTest::addColumn<bool>("closingBreak");
    QTest::addColumn<QString>("pages");
    QTest::newRow("sent last page first") << true << false << QStringLiteral("page 1|page 2|page 3");
    QTest::newRow("last page first, each page ending in a break")
        << true << true << QStringLiteral("page 1|page 2|page 3");
    QTest::newRow("sent in order") << false << false << QStringLiteral("page 3|page 2|page 1");
}

// Given a job sent last page first (for a face-up printer), its PDF should
// open on the first page, each page in the font it was printed in.
void QtPrinterTest::lastPageFirstJobReadsInOrderInAPdf()
{
    QFETCH(bool, lastPageFirst);
    QFETCH(bool, closingBreak);
    QFETCH(QString, pages);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    PdfPrinter pdf(dir.path());
    pdf.printer.setFont("Andale Mono", 14);
    pdf.printer.print(1, "page 3", true);
    pdf.printer.newPage();
    pdf.printer.setFont("Andale Mono", 10);
    pdf.printer.print(1, "page 2", true);
    pdf.printer.newPage();
    pdf.printer.print(1, "page 1", true);
    if (closingBreak) {
        // A break after the last page, and the blank top lines of a page
        // that was never filled.
        pdf.printer.newPage();
        pdf.printer.print(1, " ", true);
    }
    if (lastPageFirst)
        pdf.printer.lastPageFirst();
    QVERIFY(pdf.printer.endDocument());
    const QString path = QDir(dir.path()).filePath(pdfsIn(dir.path()).first());
    QCOMPARE(pageCount(path), 3);

    QProcess run;
    run.start(pdftotext, {path, QStringLiteral("-")});
    QVERIFY(run.waitForFinished());
    QStringList texts = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (QString& text : texts)
        text = text.trimmed();
    texts.removeAll(QString());
    QCOMPARE(texts.join(QLatin1Char('|')), pages);
}

void QtPrinterTest::textStandsAtItsColumn()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    PdfPrinter pdf(dir.path());
    pdf.printer.print(17, "indented", true);
    pdf.printer.print(1, "ab ", false);
    pdf.printer.print(0, "continued", true);
    QVERIFY(pdf.printer.endDocument());
    const QString boxes = wordBoxes(dir.path());
    auto xOf = [&boxes](const QString& word) {
        const QRegularExpression box(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>%1<").arg(word));
        const QRegularExpressionMatch match = box.match(boxes);
        return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
    };
    // 0.35 inch margin; a ten-point cell of the report font is 6 points wide.
    const double margin = 0.35 * 72;
    QVERIFY2(qAbs(xOf(QStringLiteral("indented")) - (margin + 16 * 6)) < 0.5, qPrintable(boxes));
    QVERIFY2(qAbs(xOf(QStringLiteral("ab")) - margin) < 0.5, qPrintable(boxes));
    QVERIFY2(qAbs(xOf(QStringLiteral("continued")) - (margin + 3 * 6)) < 0.5, qPrintable(boxes));
    QVERIFY(boxes.contains(QStringLiteral("<page width=\"612.000000\" height=\"792.000000\">")));
}

void QtPrinterTest::overlongLinePrintsWholeInsideTheMargin()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    PdfPrinter pdf(dir.path());
    // A history listing line with a 30-character name and job title: 116
    // columns where the page holds about 93.
    const std::string name = "MAXIMILIANA WOLFSCHLEGELSTEIN";
    const std::string title = "SENIOR REGIONAL SALES DIRECTOR";
    pdf.printer.print(1, "123456789  " + name + "  C3L2I3P2  C3 I3  " + title + "  03-15-2002", true);
    pdf.printer.print(1, "short line", true);
    QVERIFY(pdf.printer.endDocument());
    const QString boxes = wordBoxes(dir.path());
    const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]+)<"));
    QStringList words;
    double rightmost = 0;
    double shortLineEnd = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(boxes)) {
        words << match.captured(3);
        rightmost = qMax(rightmost, match.captured(2).toDouble());
        if (match.captured(3) == QStringLiteral("short"))
            shortLineEnd = match.captured(2).toDouble() - match.captured(1).toDouble();
    }
    // Every word on the page, in whatever order the extraction finds blocks.
    QStringList expected
        = QString::fromStdString("123456789 " + name + " C3L2I3P2 C3 I3 " + title + " 03-15-2002 short line")
              .split(QLatin1Char(' '));
    expected.sort();
    words.sort();
    QCOMPARE(words, expected);
    const double margin = 0.35 * 72;
    QVERIFY2(rightmost <= 612 - margin + 0.5, qPrintable(boxes));
    // Only the overlong line is condensed: five cells of six points.
    QVERIFY2(qAbs(shortLineEnd - 5 * 6) < 0.5, qPrintable(boxes));
}

void QtPrinterTest::jobsNeverOverwriteEachOther()
{
    // Given three jobs for one person within a second, in a folder named
    // relative to the current one, each should get a file of its own, named
    // after the person and report, and a note with its absolute path.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    PdfPrinter pdf(QStringLiteral("Reports"));
    for (const char* steps : {"LE", "LLE", "LLLE"}) {
        pdf.printer.nameJob("JOHN DOE", "Standard");
        QVERIFY(runJob(pdf.printer, QString::fromLatin1(steps)));
    }
    QVERIFY(runJob(pdf.printer, QStringLiteral("LE"))); // not named
    QDir::setCurrent(previous);
    const QStringList files = pdfsIn(dir.path() + QStringLiteral("/Reports"));
    const QStringList expected {QStringLiteral("Tavolin-2002-03-15-140509.pdf"),
        QStringLiteral("Tavolin-JOHN_DOE-Standard-2002-03-15-140509-2.pdf"),
        QStringLiteral("Tavolin-JOHN_DOE-Standard-2002-03-15-140509-3.pdf"),
        QStringLiteral("Tavolin-JOHN_DOE-Standard-2002-03-15-140509.pdf")};
    QCOMPARE(files, expected);
    QCOMPARE(pdf.notes.size(), 4);
    QCOMPARE(pdf.notes.last(), QStringLiteral("Printed to PDF: %1/Reports/%2").arg(dir.path(), expected[0]));
    QCOMPARE(pdf.notes.first(), QStringLiteral("Printed to PDF: %1/Reports/%2").arg(dir.path(), expected[3]));
}

void QtPrinterTest::destination_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("notePrefix");
    QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("Printed to PDF: ");
    QTest::newRow("missing printer") << QStringLiteral(
        "No Such Printer") << QStringLiteral("Printer No Such Printer was not found. Printed to PDF: ");
    if (QPrinterInfo::defaultPrinter().isNull())
        QTest::newRow("no default printer")
            << QStringLiteral("default") << QStringLiteral("Printed to PDF: ");
}

void QtPrinterTest::destination()
{
    QFETCH(QString, printer);
    QFETCH(QString, notePrefix);
    QTemporaryDir dir;
    PdfPrinter pdf(dir.path(), printer.toStdString());
    QVERIFY(runJob(pdf.printer, QStringLiteral("LE")));
    QCOMPARE(pdf.notes.size(), 1);
    QVERIFY2(pdf.notes.first().startsWith(notePrefix), qPrintable(pdf.notes.first()));
    QCOMPARE(pdfsIn(dir.path()).size(), 1);
}

void QtPrinterTest::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("Reports")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PdfPrinter pdf(dir.filePath(QStringLiteral("Reports/Jobs")));
    QVERIFY(!runJob(pdf.printer, QStringLiteral("LE")));
    QCOMPARE(pdf.notes.size(), 1);
    QVERIFY2(
        pdf.notes.first().startsWith(QStringLiteral("Could not print: ")), qPrintable(pdf.notes.first()));
}

void QtPrinterTest::fullDiskKeepsNothingHalfWritten_data()
{
    QTest::addColumn<int>("room");
    QTest::newRow("no room at all") << 0;
    QTest::newRow("room for part of the file") << 2000;
}

// Given a disk that fills while the PDF is written (a file size limit stands
// in for it), the job should be reported as not printed and no file kept.
void QtPrinterTest::fullDiskKeepsNothingHalfWritten()
{
    QFETCH(int, room);
    QTemporaryDir dir;
    PdfPrinter pdf(dir.path());
    pdf.printer.print(17, "line", true);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved { };
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limit = saved;
    limit.rlim_cur = static_cast<rlim_t>(room);
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool delivered = pdf.printer.endDocument();
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!delivered);
    QCOMPARE(pdfsIn(dir.path()), QStringList());
    QCOMPARE(pdf.notes.size(), 1);
    QVERIFY2(
        pdf.notes.first().startsWith(QStringLiteral("Could not print: ")), qPrintable(pdf.notes.first()));
}

void QtPrinterTest::pdfsArePrivate()
{
    QTemporaryDir dir;
    PdfPrinter pdf(dir.path());
    QVERIFY(runJob(pdf.printer, QStringLiteral("LE")));
    const QStringList files = pdfsIn(dir.path());
    QCOMPARE(files.size(), 1);
    struct stat info { };
    QCOMPARE(stat(QFile::encodeName(dir.filePath(files.first())).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0600u);
}

QTEST_MAIN(QtPrinterTest)
#include "QtPrinterTest.moc"
