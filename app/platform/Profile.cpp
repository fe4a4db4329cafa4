// Profile.cpp - the user's settings between runs, kept by QSettings in an INI file of the program's own.
#include "Platform.h"

#include <QFileInfo>
#include <QSettings>

namespace {

/// A fresh object each time, so that what another copy of the program wrote meanwhile is seen.
QSettings Settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("mossbank"), QStringLiteral("mossbank"));
}

QString Key(const char* section, const char* key)
{
    return QString::fromUtf8(section) + u'/' + QString::fromUtf8(key);
}

/// The stored value, or an invalid one when there is none or the file could not be read whole:
/// half a file is no better than none.
QVariant Stored(const char* section, const char* key)
{
    const QSettings settings = Settings();
    if (settings.status() != QSettings::NoError)
        return {};
    return settings.value(Key(section, key));
}

} // namespace

int GetProfileInt(const char* section, const char* key, int def)
{
    bool ok = false;
    const int value = Stored(section, key).toString().trimmed().toInt(&ok);
    return ok ? value : def;
}

std::string GetProfileString(const char* section, const char* key, const char* def)
{
    const QVariant value = Stored(section, key);
    if (!value.isValid())
        return def ? def : "";
    return value.toString().toStdString();
}

bool WriteProfileString(const char* section, const char* key, const char* value)
{
    QSettings settings = Settings();
    // A file the user may not read would be replaced by one holding only this value.
    const QFileInfo file(settings.fileName());
    if (file.exists() && !file.isReadable())
        return false;
    const QString text = QString::fromUtf8(value ? value : "");
    settings.setValue(Key(section, key), text);
    settings.sync();
    // sync reports what it found reading the old file too; what counts is what is there now.
    const QVariant stored = Stored(section, key);
    return stored.isValid() && stored.toString() == text;
}
