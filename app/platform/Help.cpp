// Help.cpp - WinHelp: the help file's text in a small viewer window.
#include "Desktop.h"
#include "PlatformInternal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>

namespace {

QPointer<QTextBrowser> Viewer;

/// The file by its exact name in the folder, else by the name without regard to case.
QString FindIn(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files))
        if (file.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return file.filePath();
    return {};
}

/// A bare name is looked for in the working directory, next to the program and in the
/// program's share folder; a name with a folder is taken as it is.
QString FindHelpFile(const QString& name)
{
    const QFileInfo given(name);
    if (name.contains(u'/'))
        return FindIn(given.path(), given.fileName());
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString& folder : {QDir::currentPath(), programDir, programDir + "/../share/mossbank"})
        if (QString found = FindIn(folder, name); !found.isEmpty())
            return found;
    return {};
}

bool ShowHelp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    if (!Viewer) {
        Viewer = new QTextBrowser;
        Viewer->setAttribute(Qt::WA_DeleteOnClose);
        Viewer->resize(480, 400);
    }
    Viewer->setWindowTitle(QStringLiteral("Help - %1").arg(QFileInfo(path).fileName()));
    if (Qt::mightBeRichText(text))
        Viewer->setHtml(text);
    else
        Viewer->setPlainText(text);
    Viewer->show();
    Viewer->raise();
    return true;
}

} // namespace

namespace Layer {

bool HelpViewerOpen() { return Viewer && Viewer->isVisible(); }

void CloseHelpViewer() { delete Viewer.data(); }

} // namespace Layer

bool WinHelp(HWND, const char* helpFile, UINT command, DWORD)
{
    return Layer::Desktop().Help(helpFile ? helpFile : "", command);
}

bool TDesktop::Help(const std::string& file, UINT command)
{
    if (command == HELP_QUIT) {
        if (Viewer)
            Viewer->close();
        return true;
    }
    if (command != HELP_INDEX)
        return false;
    // A missing file changes nothing.
    const QString path = FindHelpFile(QFile::decodeName(file.c_str()));
    return !path.isEmpty() && ShowHelp(path);
}
