// ResourceStore.cpp - menu and dialog definitions by name, and bitmaps and icons from Qt resources.
#include "PlatformInternal.h"
#include "Resources.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

// The program's bitmaps and icons live in this resource folder (app/resources/mossbank.qrc).
const QString ResourceFolder = QStringLiteral(":/mossbank");

std::string Folded(const std::string& name)
{
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return folded;
}

std::map<std::string, TMenuDef>& Menus()
{
    static std::map<std::string, TMenuDef> menus;
    return menus;
}

std::map<std::string, TDialogDef>& Dialogs()
{
    static std::map<std::string, TDialogDef> dialogs;
    return dialogs;
}

std::map<std::string, HICON>& LoadedIcons()
{
    static std::map<std::string, HICON> icons;
    return icons;
}

} // namespace

void RegisterMenu(const TMenuDef& menu) { Menus()[Folded(menu.Name)] = menu; }
void RegisterDialog(const TDialogDef& dialog) { Dialogs()[Folded(dialog.Name)] = dialog; }

const TMenuDef* FindMenu(const std::string& name)
{
    auto found = Menus().find(Folded(name));
    return found == Menus().end() ? nullptr : &found->second;
}

const TDialogDef* FindDialog(const std::string& name)
{
    auto found = Dialogs().find(Folded(name));
    return found == Dialogs().end() ? nullptr : &found->second;
}

namespace Layer {

std::vector<QString> FindResourceFiles(const char* name, const std::vector<QString>& suffixes)
{
    std::vector<QString> paths;
    if (!name || !*name)
        return paths;
    const QString wanted = QString::fromUtf8(name);
    const QFileInfoList files = QDir(ResourceFolder).entryInfoList(QDir::Files);
    for (const QString& suffix : suffixes)
        for (const QFileInfo& file : files)
            if (file.completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0 &&
                file.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
                paths.push_back(file.filePath());
    return paths;
}

QString WithoutMnemonics(const std::string& text)
{
    QString shown;
    const QString source = ToQString(text);
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == u'&' && i + 1 < source.size())
            ++i;
        shown += source[i];
    }
    return shown;
}

} // namespace Layer

HBITMAP LoadBitmap(HINSTANCE, const char* name)
{
    const std::vector<QString> paths = Layer::FindResourceFiles(name, {"bmp", "png"});
    if (paths.empty())
        return nullptr;
    const QImage image(paths.front());
    if (image.isNull())
        return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 0, 0);
    Layer::SetImage(*Layer::LiveObject(bitmap), image.convertToFormat(QImage::Format_RGB32));
    return bitmap;
}

HICON LoadIcon(HINSTANCE, const char* name)
{
    if (!name)
        return nullptr;
    // Icons are shared and live as long as the program, as resource icons always have.
    const std::string key = Folded(name);
    if (auto found = LoadedIcons().find(key); found != LoadedIcons().end())
        return found->second;
    QIcon icon;
    for (const QString& path : Layer::FindResourceFiles(name, {"ico", "png"}))
        icon.addFile(path);
    if (icon.isNull())
        return nullptr;
    return LoadedIcons()[key] = Layer::MakeIcon(icon);
}

namespace Layer {
void ForgetIcons()
{
    LoadedIcons().clear();
    ReleaseIcons();
}
} // namespace Layer
