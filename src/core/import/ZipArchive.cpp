#include "ZipArchive.h"

#include <QFile>

#include <unzip.h>

namespace tarvo {

namespace {

constexpr int kPiece = 64 * 1024;
// Bit 0 of a zip entry's general purpose flag: the entry is encrypted.
constexpr uLong kEncryptedFlag = 0x1;

// Names in a zip archive are compared as the archive spells them.
constexpr int kCaseSensitive = 1;

} // namespace

ZipArchive::ZipArchive(const QString &path)
    : m_zip(unzOpen64(QFile::encodeName(path).constData()))
{}

ZipArchive::~ZipArchive()
{
    if (m_zip) {
        closePart();
        unzClose(m_zip);
    }
}

bool ZipArchive::contains(const QString &part)
{
    closePart();
    return m_zip && unzLocateFile(m_zip, part.toUtf8().constData(), kCaseSensitive) == UNZ_OK;
}

ZipArchive::Fault ZipArchive::openPart(const QString &part)
{
    closePart();
    m_fault = Fault::None;
    if (!m_zip || unzLocateFile(m_zip, part.toUtf8().constData(), kCaseSensitive) != UNZ_OK)
        return m_fault = Fault::Missing;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return m_fault = Fault::Damaged;
    if (info.flag & kEncryptedFlag)
        return m_fault = Fault::Encrypted;
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        return m_fault = Fault::Damaged;
    m_partOpen = true;
    return Fault::None;
}

QByteArray ZipArchive::readPiece()
{
    if (!m_partOpen)
        return {};
    QByteArray piece(kPiece, Qt::Uninitialized);
    const int n = unzReadCurrentFile(m_zip, piece.data(), unsigned(piece.size()));
    if (n > 0) {
        piece.truncate(n);
        return piece;
    }
    // The checksum is checked when the whole part has been read.
    const int closed = unzCloseCurrentFile(m_zip);
    m_partOpen = false;
    if (n < 0 || closed != UNZ_OK)
        m_fault = Fault::Damaged;
    return {};
}

void ZipArchive::closePart()
{
    if (m_partOpen)
        unzCloseCurrentFile(m_zip);
    m_partOpen = false;
}

} // namespace tarvo
