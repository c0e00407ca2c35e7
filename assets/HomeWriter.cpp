#include "HomeWriter.h"

#include "DialogLayout.h"
#include "SkinLayout.h"
#include "SkinPainter.h"
#include "SkinScheme.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <functional>

namespace Assets {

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
        {"ButtonUP.Jpg", [](S s, P p) { return paintButton(s, p.button, false); }},
        {"ButtonDN.Jpg", [](S s, P p) { return paintButton(s, p.button, true); }},
        {"CheckON.Jpg", [](S s, P p) { return paintCheck(s, p.mark, true); }},
        {"CheckOFF.Jpg", [](S s, P p) { return paintCheck(s, p.mark, false); }},
        {"CloseUP.Jpg",
         [](S s, P p) { return paintChromeBox(s, p.close, ChromeGlyph::Close, false); }},
        {"CloseDN.Jpg",
         [](S s, P p) { return paintChromeBox(s, p.close, ChromeGlyph::Close, true); }},
        {"MinimizeUP.Jpg",
         [](S s, P p) { return paintChromeBox(s, p.minimise, ChromeGlyph::Minimise, false); }},
        {"MinimizeDN.Jpg",
         [](S s, P p) { return paintChromeBox(s, p.minimise, ChromeGlyph::Minimise, true); }},
        {"RadioON.Jpg", [](S s, P p) { return paintRadio(s, p.mark, true); }},
        {"RadioOFF.Jpg", [](S s, P p) { return paintRadio(s, p.mark, false); }},
        {"RestoreUP.Jpg",
         [](S s, P p) { return paintChromeBox(s, p.restore, ChromeGlyph::Restore, false); }},
        {"RestoreDN.Jpg",
         [](S s, P p) { return paintChromeBox(s, p.restore, ChromeGlyph::Restore, true); }},
        {"ProgressBarImage.Jpg", [](S s, P p) { return paintGaugeFill(s, p.gauge); }},
    };
    return files;
}

class Writer
{
public:
    explicit Writer(QString home) : m_home(std::move(home)) {}

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    void picture(const QString &relative, const QImage &image)
    {
        QSaveFile file;
        if (!open(file, relative))
            return;
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(kJpegQuality);
        if (!writer.write(image)) {
            fail(relative, writer.errorString());
            return;
        }
        commit(file, relative);
    }

    // Text files use CR LF line ends, as the program's Windows-born formats do.
    void text(const QString &relative, const QStringList &lines)
    {
        QSaveFile file;
        if (!open(file, relative))
            return;
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += line.toUtf8() + "\r\n";
        if (file.write(bytes) != bytes.size()) {
            fail(relative, file.errorString());
            return;
        }
        commit(file, relative);
    }

    void ini(const QString &relative, const QList<IniSection> &sections)
    {
        QStringList lines;
        for (const IniSection &section : sections) {
            if (!lines.isEmpty())
                lines << QString{};
            lines << u'[' + section.name + u']';
            for (const IniEntry &entry : section.entries)
                lines << entry.key + u'=' + entry.value;
        }
        text(relative, lines);
    }

    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

private:
    QString path(const QString &relative) const { return QDir(m_home).filePath(relative); }

    bool open(QSaveFile &file, const QString &relative)
    {
        if (!ok())
            return false;
        const QString full = path(relative);
        if (!QDir().mkpath(QFileInfo(full).absolutePath())) {
            fail(relative, QStringLiteral("cannot create its folder"));
            return false;
        }
        file.setFileName(full);
        if (!file.open(QIODevice::WriteOnly)) {
            fail(relative, file.errorString());
            return false;
        }
        return true;
    }

    void commit(QSaveFile &file, const QString &relative)
    {
        if (!file.commit())
            fail(relative, file.errorString());
    }

    void fail(const QString &relative, const QString &why)
    {
        if (ok())
            m_error = path(relative) + QStringLiteral(": ") + why;
    }

    QString m_home;
    QString m_error;
};

void writeSkins(Writer &w)
{
    const QList<SkinScheme> &schemes = defaultSchemes();
    QStringList schemeNames;
    for (const SkinScheme &scheme : schemes)
        schemeNames << scheme.name;

    QStringList resolutionNames;
    for (const Resolution &res : defaultResolutions()) {
        resolutionNames << res.name;
        for (const SkinScheme &scheme : schemes) {
            const QString dir = QStringLiteral("Skins/%1/%2/").arg(scheme.name, res.name);
            for (const PictureFile &file : pictureFiles())
                w.picture(dir + QString::fromLatin1(file.name), file.paint(scheme, res.pictures));
            w.picture(dir + res.name + QLatin1String(".jpg"),
                      paintBackground(scheme, res.screen, res.chrome.headerHeight));
            w.picture(dir + vortana::layoutkeys::kDialogSizeClass + QLatin1String(".jpg"),
                      paintBackground(scheme, kDialogSize, 0));
            w.ini(dir + scheme.name + QLatin1String(".Ini"), layoutFile(res, scheme));
        }
        w.text(QStringLiteral("Skins/%1List.ini").arg(res.name), schemeNames);
    }
    w.text(QStringLiteral("DisplayList.ini"), resolutionNames);
    w.picture(QStringLiteral("Bitmaps/ColorPicker.Jpg"), paintColorPicker(QSize(201, 201)));
    w.picture(QStringLiteral("Bitmaps/ColorSquare.Jpg"), paintColorSquare());
}

void writeLocalIni(Writer &w)
{
    const QString name = QStringLiteral("Local.Ini");
    if (w.exists(name))
        return;
    w.ini(name, {
                    {QStringLiteral("Skins"),
                     {{QStringLiteral("UseSkins"), QStringLiteral("True")},
                      {QStringLiteral("SkinScheme"), defaultSchemes().first().name},
                      {QStringLiteral("Form Resolution"), defaultResolutions().first().name}}},
                    {QStringLiteral("frmMain"),
                     {{QStringLiteral("Com Port"), QStringLiteral("1")},
                      {QStringLiteral("TypeUnits"), QStringLiteral("1")}}},
                    {QStringLiteral("frmColors"),
                     {{QStringLiteral("AutoApply"), QStringLiteral("False")}}},
                });
}

} // namespace

bool writeHome(const QString &home, HomeParts parts, QString *error)
{
    Writer w(home);
    if (parts & HomePart::Skins)
        writeSkins(w);
    if (parts & HomePart::LocalIni)
        writeLocalIni(w);
    if (error)
        *error = w.error();
    return w.ok();
}

} // namespace Assets
