// IconSizes.cpp - a build tool: the program's icon drawn at the icon theme's sizes.
// Usage: mossbank_icon_sizes SOURCE.png OUTPUT_FOLDER SIZE... writes OUTPUT_FOLDER/NxN/apps/mossbank.png.
#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE.png OUTPUT_FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QImage source = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (source.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0)
            return 2;
        // The icon is pixel art: whole multiples keep its cells sharp; other sizes are smoothed.
        const bool whole = size % source.width() == 0 || source.width() % size == 0;
        const QImage scaled = source.scaled(size, size, Qt::IgnoreAspectRatio,
                                            whole ? Qt::FastTransformation : Qt::SmoothTransformation);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(folder) || !scaled.save(folder + QStringLiteral("/mossbank.png"), "PNG")) {
            std::fprintf(stderr, "%s: cannot write the %d pixel icon\n", argv[0], size);
            return 1;
        }
    }
    return 0;
}
