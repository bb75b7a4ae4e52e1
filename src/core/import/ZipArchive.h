#pragma once

#include <QByteArray>
#include <QString>

namespace tarvo {

// The parts of a zip archive (an .xlsx workbook) read one at a time through
// minizip, in pieces, so a large part is never held whole.
class ZipArchive
{
public:
    enum class Fault { None, Missing, Encrypted, Damaged };

    explicit ZipArchive(const QString &path);
    ~ZipArchive();
    Q_DISABLE_COPY_MOVE(ZipArchive)

    bool isOpen() const { return m_zip != nullptr; }
    // Ends the part being read, if any: minizip reads one part at a time.
    bool contains(const QString &part);

    // Starts reading `part`, ending the part read before.
    Fault openPart(const QString &part);
    // The next piece of the open part; empty at its end, or on a fault (then
    // fault() says which; a part whose checksum does not match is damaged).
    QByteArray readPiece();
    Fault fault() const { return m_fault; }

private:
    void closePart();

    void *m_zip = nullptr;
    bool m_partOpen = false;
    Fault m_fault = Fault::None;
};

} // namespace tarvo
