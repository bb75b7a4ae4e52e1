#pragma once

#include <QString>
#include <stdexcept>

namespace tarvo {

// A failure of the database or of a database operation, with the engine's own text.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        Engine,     // the engine refused the statement
        RecordGone, // the row to change is no longer there (another desk deleted it)
        InUse,      // another desk has the database open
        Conflict,   // the engine broke the transaction off for a deadlock or a serialization
                    // conflict with another desk; the same work may simply be tried again
        Duplicate,  // a unique index refused the row
    };

    explicit DbError(const QString &message, Kind kind = Kind::Engine)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_kind(kind)
    {}

    const QString &message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

} // namespace tarvo
