#include "HomeWriter.h"

#include "FaultCodeMeanings.h"

#include "CarFacts.h"
#include "CarReadings.h"
#include "DialogLayout.h"
#include "GaugeDescription.h"
#include "GaugeLevels.h"
#include "PortMap.h"
#include "SkinLayout.h"
#include "SkinPainter.h"
#include "SkinScheme.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QSaveFile>

#include <functional>

namespace vortana::assets {

namespace {

constexpr int kJpegQuality = 95;

// The picture files a scheme folder holds, in slot order, then the gauge fill.
struct PictureFile
{
    const char *name;
    std::function<QImage(const SkinScheme &, const PictureSizes &)> paint;
};

const QList<PictureFile> &pictureFiles()
{
    using S = const SkinScheme &;
    using P = const PictureSizes &;
    static const QList<PictureFile> files{
        {"ButtonUP.Jpg", [](S s, P p) { return PaintButton(s, p.button, false); }},
        {"ButtonDN.Jpg", [](S s, P p) { return PaintButton(s, p.button, true); }},
        {"CheckON.Jpg", [](S s, P p) { return PaintCheck(s, p.mark, true); }},
        {"CheckOFF.Jpg", [](S s, P p) { return PaintCheck(s, p.mark, false); }},
        {"CloseUP.Jpg",
         [](S s, P p) { return PaintChromeBox(s, p.close, ChromeGlyph::Close, false); }},
        {"CloseDN.Jpg",
         [](S s, P p) { return PaintChromeBox(s, p.close, ChromeGlyph::Close, true); }},
        {"MinimizeUP.Jpg",
         [](S s, P p) { return PaintChromeBox(s, p.minimise, ChromeGlyph::Minimise, false); }},
        {"MinimizeDN.Jpg",
         [](S s, P p) { return PaintChromeBox(s, p.minimise, ChromeGlyph::Minimise, true); }},
        {"RadioON.Jpg", [](S s, P p) { return PaintRadio(s, p.mark, true); }},
        {"RadioOFF.Jpg", [](S s, P p) { return PaintRadio(s, p.mark, false); }},
        {"RestoreUP.Jpg",
         [](S s, P p) { return PaintChromeBox(s, p.restore, ChromeGlyph::Restore, false); }},
        {"RestoreDN.Jpg",
         [](S s, P p) { return PaintChromeBox(s, p.restore, ChromeGlyph::Restore, true); }},
        {"ProgressBarImage.Jpg", [](S s, P p) { return PaintGaugeFill(s, p.gauge); }},
        {"ProgressBarWarning.Jpg", [](S s, P p) { return PaintWarningFill(s, p.gauge); }},
        {"ProgressBarCritical.Jpg", [](S s, P p) { return PaintCriticalFill(s, p.gauge); }},
    };
    return files;
}

// What was written into a home before: one "<sha256> <relative path>" line per file.
class Record
{
public:
    explicit Record(QString path) : m_path(std::move(path))
    {
        QFile file(m_path);
        if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return;
        m_known = true;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            const qsizetype blank = line.indexOf(' ');
            if (blank > 0)
                m_previous.insert(QString::fromUtf8(line.mid(blank + 1)), line.left(blank));
        }
    }

    bool used() const { return !m_path.isEmpty(); }
    // True when the record existed: without one nothing is known of earlier writes.
    bool known() const { return m_known; }
    QByteArray previous(const QString &relative) const { return m_previous.value(relative); }
    void note(const QString &relative, const QByteArray &hash) { m_now.insert(relative, hash); }

    bool save(QString *error) const
    {
        if (!used())
            return true;
        // Entries of files not written this time (another part) stay as they were.
        QHash<QString, QByteArray> all = m_previous;
        for (auto it = m_now.begin(); it != m_now.end(); ++it)
            all.insert(it.key(), it.value());
        QStringList names = all.keys();
        names.sort();
        QByteArray bytes;
        for (const QString &name : names)
            bytes += all.value(name) + ' ' + name.toUtf8() + '\n';
        QSaveFile file(m_path);
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size() || !file.commit()) {
            if (error)
                *error = m_path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        return true;
    }

private:
    QString m_path;
    bool m_known = false;
    QHash<QString, QByteArray> m_previous;
    QHash<QString, QByteArray> m_now;
};

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

enum class Owner
{
    Generator, // replaced freely unless the record shows the user changed it
    User,      // the program writes it too: kept whenever it exists, unless recorded as ours
};

class Writer
{
public:
    Writer(QString home, const QString &record) : m_home(std::move(home)), m_record(record) {}

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    const QStringList &kept() const { return m_kept; }
    bool saveRecord()
    {
        QString error;
        if (ok() && !m_record.save(&error))
            m_error = error;
        return ok();
    }

    void picture(const QString &relative, const QImage &image, const char *format = "jpeg",
                 int quality = kJpegQuality)
    {
        if (!ok())
            return;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(quality);
        if (!writer.write(image)) {
            fail(relative, writer.errorString());
            return;
        }
        store(relative, bytes, Owner::Generator);
    }

    // Text files use CR LF line ends, as the program's Windows-born formats do.
    void text(const QString &relative, const QStringList &lines, Owner owner = Owner::Generator)
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += line.toUtf8() + "\r\n";
        store(relative, bytes, owner);
    }

    void ini(const QString &relative, const QList<IniSection> &sections,
             Owner owner = Owner::Generator)
    {
        QStringList lines;
        for (const IniSection &section : sections) {
            if (!lines.isEmpty())
                lines << QString{};
            lines << u'[' + section.name + u']';
            for (const IniEntry &entry : section.entries)
                lines << entry.key + u'=' + entry.value;
        }
        text(relative, lines, owner);
    }

private:
    QString path(const QString &relative) const { return QDir(m_home).filePath(relative); }

    // Whether a file already there may be replaced.
    bool replaceable(const QString &relative, const QByteArray &current, Owner owner) const
    {
        if (!m_record.known())
            return owner == Owner::Generator;
        const QByteArray previous = m_record.previous(relative);
        return !previous.isEmpty() && hashOf(current) == previous;
    }

    void store(const QString &relative, const QByteArray &bytes, Owner owner)
    {
        if (!ok())
            return;
        const QString full = path(relative);
        const QByteArray hash = hashOf(bytes);
        QFile existing(full);
        if (existing.exists()) {
            if (!existing.open(QIODevice::ReadOnly)) {
                fail(relative, existing.errorString());
                return;
            }
            const QByteArray current = existing.readAll();
            existing.close();
            if (current == bytes) { // already what it should be: left untouched
                m_record.note(relative, hash);
                return;
            }
            if (!replaceable(relative, current, owner)) {
                m_kept << relative;
                return;
            }
        }
        QSaveFile file;
        if (!QDir().mkpath(QFileInfo(full).absolutePath())) {
            fail(relative, QStringLiteral("cannot create its folder"));
            return;
        }
        file.setFileName(full);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            fail(relative, file.errorString());
            return;
        }
        m_record.note(relative, hash);
    }

    void fail(const QString &relative, const QString &why)
    {
        if (ok())
            m_error = path(relative) + QStringLiteral(": ") + why;
    }

    QString m_home;
    Record m_record;
    QString m_error;
    QStringList m_kept;
};

void writeSkins(Writer &w)
{
    const QList<SkinScheme> &schemes = DefaultSchemes();
    QStringList schemeNames;
    for (const SkinScheme &scheme : schemes)
        schemeNames << scheme.name;

    QStringList resolutionNames;
    for (const Resolution &res : DefaultResolutions()) {
        resolutionNames << res.name;
        for (const SkinScheme &scheme : schemes) {
            const QString dir = QStringLiteral("Skins/%1/%2/").arg(scheme.name, res.name);
            for (const PictureFile &file : pictureFiles())
                w.picture(dir + QString::fromLatin1(file.name), file.paint(scheme, res.pictures));
            w.picture(dir + res.name + QLatin1String(".jpg"),
                      PaintBackground(scheme, res.screen, res.chrome.headerHeight));
            w.picture(dir + vortana::layoutkeys::kDialogSizeClass + QLatin1String(".jpg"),
                      PaintBackground(scheme, kDialogSize, 0));
            w.ini(dir + scheme.name + QLatin1String(".Ini"), LayoutFile(res, scheme));
        }
        w.text(QStringLiteral("Skins/%1List.ini").arg(res.name), schemeNames);
    }
    w.text(QStringLiteral("DisplayList.ini"), resolutionNames);
    w.picture(QStringLiteral("Bitmaps/ColorPicker.Jpg"), PaintColorPicker(QSize(201, 201)));
    w.picture(QStringLiteral("Bitmaps/ColorSquare.Jpg"), PaintColorSquare());
}

// What a new home warns of, in metric: coolant, battery both ways, intake air.
// The redline is there to be filled in and off until it is.
IniSection levelDefaults()
{
    using vortana::LevelKey;
    using namespace vortana::car;
    return {QStringLiteral("Levels"),
            {{LevelKey(12, "WarningAbove"), QStringLiteral("100")},
             {LevelKey(12, "CriticalAbove"), QStringLiteral("110")},
             {LevelKey(9, "WarningBelow"), QStringLiteral("12.0")},
             {LevelKey(9, "CriticalBelow"), QStringLiteral("11.5")},
             {LevelKey(9, "WarningAbove"), QStringLiteral("14.8")},
             {LevelKey(9, "CriticalAbove"), QStringLiteral("15.5")},
             {LevelKey(13, "WarningAbove"), QStringLiteral("60")},
             {LevelKey(vortana::decode::EngineSpeedGauge(), "CriticalAbove"), QString()},
             // Injectors open 85 % of the time are near their limit; at 95 % they run out.
             {CarLevelKey(RowOf(CarReading::InjDutyLeft), "WarningAbove"), QStringLiteral("85")},
             {CarLevelKey(RowOf(CarReading::InjDutyLeft), "CriticalAbove"), QStringLiteral("95")}}};
}

void writeLocalIni(Writer &w)
{
    IniSection ports{QStringLiteral("Ports"), {}};
    for (int port = 1; port <= 4; ++port)
        ports.entries.append(
            {QStringLiteral("COM%1").arg(port), vortana::PortMap::platformDefault(port)});
    w.ini(
        QStringLiteral("Local.Ini"),
        {
            {QStringLiteral("Skins"),
             {{QStringLiteral("UseSkins"), QStringLiteral("True")},
              {QStringLiteral("SkinScheme"), DefaultSchemes().first().name},
              {QStringLiteral("Form Resolution"), DefaultResolutions().first().name}}},
            {QStringLiteral("frmMain"),
             {{QStringLiteral("Com Port"), QStringLiteral("1")},
              {QStringLiteral("TypeUnits"), QStringLiteral("1")}}},
            {QStringLiteral("frmColors"), {{QStringLiteral("AutoApply"), QStringLiteral("False")}}},
            ports,
            levelDefaults(),
            {QLatin1String(vortana::kShiftLightSection),
             {{QLatin1String(vortana::kShiftLightKey), QString()}}},
            // The peak mark and the tap's figures; a home from before has no such
            // key and shows neither.
            {QLatin1String(vortana::kGaugesSection),
             {{QLatin1String(vortana::kPeakHoldKey), QStringLiteral("True")}}},
            // A home from before has no such key and keeps DTC's placeholder.
            {QStringLiteral("Codes"), {{QStringLiteral("Enabled"), QStringLiteral("True")}}},
            // DATA 2 reviews the drive logs in a new home; an older Local.Ini has
            // no such key and keeps the placeholder.
            {QStringLiteral("Review"), {{QStringLiteral("Enabled"), QStringLiteral("True")}}},
            // The car page and the computed readings; the car's facts are the driver's
            // to fill in, and each reading comes on once those it needs are there.
            {QLatin1String(vortana::car::kCarSection),
             {{QStringLiteral("Enabled"), QStringLiteral("True")}}},
            // A new home says critical levels aloud and keeps the moments around
            // them; an older Local.Ini has no such section and does neither.
            {QStringLiteral("Alerts"),
             {{QStringLiteral("Enabled"), QStringLiteral("True")},
              {QStringLiteral("Voice"), QStringLiteral("True")},
              {QStringLiteral("Volume"), QStringLiteral("80")},
              {QStringLiteral("Capture"), QStringLiteral("True")}}},
            // The phone page stays off until the driver turns it on; Listen empty is
            // every interface, Code empty asks for none.
            {QStringLiteral("Web"),
             {{QStringLiteral("Enabled"), QStringLiteral("False")},
              {QStringLiteral("Port"), QStringLiteral("8080")},
              {QStringLiteral("Listen"), QString()},
              {QStringLiteral("Code"), QString()}}},
            // Positions from gpsd, off until the driver has a receiver.
            {QStringLiteral("GPS"),
             {{QStringLiteral("Enabled"), QStringLiteral("False")},
              {QStringLiteral("Host"), QStringLiteral("localhost")},
              {QStringLiteral("Port"), QStringLiteral("2947")}}},
        },
        Owner::User);
    // The meanings are the driver's to correct for their engine.
    w.text(QLatin1String(vortana::kFaultCodesFile),
           vortana::DefaultFaultCodesIni().split(u'\n', Qt::SkipEmptyParts), Owner::User);
}

} // namespace

bool WriteHome(const QString &home, HomeParts parts, QString *error, const QString &record,
               QStringList *kept)
{
    Writer w(home, record);
    if (parts & HomePart::Skins)
        writeSkins(w);
    if (parts & HomePart::LocalIni)
        writeLocalIni(w);
    w.saveRecord();
    if (error)
        *error = w.error();
    if (kept)
        *kept = w.kept();
    return w.ok();
}

bool WriteIcons(const QString &dir, QString *error)
{
    Writer w(dir, QString());
    for (int size : kIconSizes)
        w.picture(QStringLiteral("%1x%1/apps/vortana.png").arg(size),
                  PaintAppIcon(DefaultSchemes().first(), size), "png", -1);
    if (error)
        *error = w.error();
    return w.ok();
}

} // namespace vortana::assets
