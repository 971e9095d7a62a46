/*
 * Runs a prepared statement through the client library's binary protocol. The constructor prepares
 * it and asks the library to measure long values when a column is a blob; execute binds values
 * through ParameterBuffers and runs it, readRows binds one ColumnReader per column and copies
 * every stored row into the result (reading a too-long value again whole), and skipFurtherResults
 * drains what a procedure call leaves behind. columnType and fieldOf give columns the types Qt's
 * driver gives them. Every failure is thrown as an AppError whose text comes from ServerErrorText.
 */
#include "platform/sql/NativeStatement.h"

#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>

#include <mysql.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

// The type Qt's driver gives the values of a column.
QMetaType columnType(enum_field_types type, unsigned int flags)
{
    // UNSIGNED_FLAG picks the unsigned Qt type at each integer width; YEAR is always Int.
    const bool isUnsigned = flags & UNSIGNED_FLAG;
    switch (type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_TIME:
        return QMetaType(QMetaType::QString);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
        // A string or blob column flagged binary becomes QByteArray, any other QString.
        return QMetaType((flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// The Qt types read into an 8-byte buffer at the server's own width.
bool isInteger(int typeId)
{
    switch (typeId) {
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Read into the library's date structure; a time of day is read as text, as
// Qt does (it may be negative or beyond 24 hours).
bool isTemporal(enum_field_types type)
{
    return type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_DATETIME || type == MYSQL_TYPE_TIMESTAMP;
}

bool isBlob(enum_field_types type)
{
    return type == MYSQL_TYPE_TINY_BLOB || type == MYSQL_TYPE_BLOB || type == MYSQL_TYPE_MEDIUM_BLOB
           || type == MYSQL_TYPE_LONG_BLOB;
}

// A value Qt binds as NULL.
bool isNullValue(const QVariant& value)
{
    // An empty QVariant binds NULL, and so does one holding a null QString, a null QByteArray or
    // an invalid date, time or date-time.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(value.constData())->isValid();
    case QMetaType::QDate:
        return !static_cast<const QDate*>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(value.constData())->isValid();
    default:
        return false;
    }
}

MYSQL_TIME toServerTime(const QDate& date, const QTime& time, enum_mysql_timestamp_type kind)
{
    MYSQL_TIME t;
    // Zeroed first, so the part a kind leaves out (the date of a time, the time of a date) and the
    // sign stay zero.
    std::memset(&t, 0, sizeof t);
    if (kind != MYSQL_TIMESTAMP_TIME) {
        t.year = unsigned(date.year());
        t.month = unsigned(date.month());
        t.day = unsigned(date.day());
    }
    if (kind != MYSQL_TIMESTAMP_DATE) {
        t.hour = unsigned(time.hour());
        t.minute = unsigned(time.minute());
        t.second = unsigned(time.second());
        // Milliseconds become microseconds: 250 ms gives a second_part of 250000.
        t.second_part = unsigned(time.msec()) * 1000;
    }
    t.time_type = kind;
    return t;
}

// The storage of one run's values: every buffer the bindings point to stays
// where it is until the run ends.
struct ParameterBuffers {
    // Every vector holds one slot per value and is sized once, so none reallocates and moves a
    // buffer a binding points to.
    explicit ParameterBuffers(qsizetype count)
        : binds(size_t(count)), texts(size_t(count)), times(size_t(count)), numbers(size_t(count)),
          nulls(size_t(count), 0)
    {
        // Zeroed so that is_null, length and is_unsigned stay zero unless bind sets them.
        std::memset(binds.data(), 0, binds.size() * sizeof(MYSQL_BIND));
    }

    void bind(size_t i, const QVariant& value)
    {
        MYSQL_BIND& b = binds[i];
        // nulls[i] keeps its address for the run, since the vector is never resized.
        if (isNullValue(value)) {
            nulls[i] = 1;
            b.is_null = &nulls[i];
            b.buffer_type = MYSQL_TYPE_NULL;
            return;
        }
        switch (value.typeId()) {
        case QMetaType::QByteArray:
            // texts[i] holds the bytes for the run; setBytes only points the binding at them.
            texts[i] = value.toByteArray();
            setBytes(b, MYSQL_TYPE_BLOB, texts[i]);
            return;
        case QMetaType::QTime:
            setTime(b, i, MYSQL_TYPE_TIME, toServerTime({}, value.toTime(), MYSQL_TIMESTAMP_TIME));
            return;
        case QMetaType::QDate:
            setTime(b, i, MYSQL_TYPE_DATE, toServerTime(value.toDate(), {}, MYSQL_TIMESTAMP_DATE));
            return;
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            setTime(b, i, MYSQL_TYPE_DATETIME, toServerTime(moment.date(), moment.time(), MYSQL_TIMESTAMP_DATETIME));
            return;
        }
        case QMetaType::Int:
        case QMetaType::UInt:
            // Int and UInt both go as a 4-byte LONG, is_unsigned marking UInt, so the server reads
            // the kept bit pattern back as unsigned.
            setNumber<qint32>(b, i, MYSQL_TYPE_LONG, qint32(value.toLongLong()), value.typeId() != QMetaType::Int);
            return;
        case QMetaType::Bool:
            setNumber<char>(b, i, MYSQL_TYPE_TINY, value.toBool() ? 1 : 0, false);
            return;
        case QMetaType::Double:
            setNumber<double>(b, i, MYSQL_TYPE_DOUBLE, value.toDouble(), false);
            return;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // A ULongLong's bits are copied into a qint64 and marked unsigned.
            setNumber<qint64>(b, i, MYSQL_TYPE_LONGLONG,
                              value.typeId() == QMetaType::LongLong ? value.toLongLong() : qint64(value.toULongLong()),
                              value.typeId() == QMetaType::ULongLong);
            return;
        // Any other type goes as the UTF-8 text of toString.
        default:
            texts[i] = value.toString().toUtf8();
            setBytes(b, MYSQL_TYPE_STRING, texts[i]);
            return;
        }
    }

    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> texts;
    std::vector<MYSQL_TIME> times;
    // Eight bytes hold a qint64 or a double, the widest numbers bound.
    std::vector<std::array<char, 8>> numbers;
    std::vector<my_bool> nulls;

private:
    static void setBytes(MYSQL_BIND& b, enum_field_types type, QByteArray& bytes)
    {
        b.buffer_type = type;
        b.buffer = bytes.data();
        b.buffer_length = static_cast<unsigned long>(bytes.size());
    }
    void setTime(MYSQL_BIND& b, size_t i, enum_field_types type, const MYSQL_TIME& time)
    {
        times[i] = time;
        b.buffer_type = type;
        b.buffer = &times[i];
        b.buffer_length = sizeof(MYSQL_TIME);
    }
    template <typename Number>
    void setNumber(MYSQL_BIND& b, size_t i, enum_field_types type, Number number, bool isUnsigned)
    {
        // Copied into a char array, so the number's bytes are kept whatever the array's alignment.
        std::memcpy(numbers[i].data(), &number, sizeof number);
        b.buffer_type = type;
        b.buffer = numbers[i].data();
        b.buffer_length = sizeof number;
        b.is_unsigned = isUnsigned;
    }
};

// One column of a result: where the library writes each row's value, and how
// Qt's driver turns it into a QVariant.
struct ColumnReader {
    QMetaType type;
    enum_field_types serverType = MYSQL_TYPE_NULL;
    std::vector<char> buffer;
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;

    // Integers and dates are read in the server's own type; every other column is read as bytes
    // into a buffer sized from the field.
    void bindTo(MYSQL_BIND& b, const MYSQL_FIELD& field)
    {
        serverType = field.type;
        type = columnType(field.type, field.flags);
        std::memset(&b, 0, sizeof b);
        if (isInteger(type.id())) {
            buffer.assign(8, 0);
            b.buffer_type = field.type;
            b.is_unsigned = (field.flags & UNSIGNED_FLAG) != 0;
        } else if (isTemporal(field.type)) {
            buffer.assign(sizeof(MYSQL_TIME), 0);
            b.buffer_type = field.type;
        } else {
            // As long as the column declares (numbers written as text
            // included), or for a long text or a picture as the longest value
            // the library measured; a longer one is read again whole.
            const size_t declared = isBlob(field.type) ? size_t(field.max_length) : size_t(field.length);
            // One byte more than declared, and at least two bytes: a declared length of 0 gives a
            // buffer of 2.
            buffer.assign(std::max<size_t>(declared, 1) + 1, 0);
            b.buffer_type = isBlob(field.type) ? field.type : MYSQL_TYPE_STRING;
        }
        b.buffer = buffer.data();
        b.buffer_length = static_cast<unsigned long>(buffer.size());
        // The library writes length, isNull and truncated into this reader at each fetch, so the
        // reader must not move while it is bound.
        b.length = &length;
        b.is_null = &isNull;
        b.error = &truncated;
    }

    // Reads again whole a value longer than the buffer.
    void readWhole(MYSQL_STMT* statement, MYSQL_BIND& b, unsigned int column)
    {
        // Only a byte buffer can be too short; length then holds the value's full length.
        if (!truncated || isInteger(type.id()) || isTemporal(serverType))
            return;
        // The buffer grows to the full length plus one; readRows binds it again so later rows use
        // it.
        buffer.assign(size_t(length) + 1, 0);
        b.buffer = buffer.data();
        b.buffer_length = static_cast<unsigned long>(buffer.size());
        mysql_stmt_fetch_column(statement, &b, column, 0);
    }

    void appendTo(SqlRows& rows)
    {
        // Plain text goes to appendText straight from the buffer, with no QVariant made; NULLs,
        // numbers, dates and bytes go through value().
        if (!isNull && type.id() == QMetaType::QString && !isTemporal(serverType))
            rows.appendText(buffer.data(), qsizetype(length));
        else
            rows.append(value());
    }

    QVariant value()
    {
        // A NULL is a QVariant of the column's type with no value, as Qt's driver gives it.
        if (isNull)
            return QVariant(type);
        if (isInteger(type.id())) {
            // The value is copied out of the buffer's start in the column's type.
            QVariant variant(type, buffer.data());
            // A narrower value is written over the low bytes of the next row's.
            std::fill(buffer.begin(), buffer.end(), 0);
            // Qt never hands out char values.
            if (type.id() == QMetaType::UChar)
                return variant.toUInt();
            if (type.id() == QMetaType::Char)
                return variant.toInt();
            return variant;
        }
        if (isTemporal(serverType))
            return temporal();
        if (type.id() == QMetaType::QByteArray)
            return QByteArray(buffer.data(), qsizetype(length));
        if (type.id() == QMetaType::Double)
            return number();
        return QString::fromUtf8(buffer.data(), qsizetype(length));
    }

private:
    // A number that reaches us as text (a DECIMAL amount): its digits are
    // read where they lie, with no string made of them, since a long list
    // holds one on every row. Anything else the library writes (blanks, a
    // sign) is read as a string would read it.
    QVariant number() const
    {
        double value = 0;
        const char* end = buffer.data() + length;
        const auto [stop, error] = std::from_chars(buffer.data(), end, value);
        // Taken only when every byte is consumed: "12.50" gives 12.5, while " 12" or "+3" fall
        // back to the string reading.
        if (error == std::errc() && stop == end)
            return value;
        bool ok = false;
        value = QString::fromUtf8(buffer.data(), qsizetype(length)).toDouble(&ok);
        // Text that reads as no number gives an empty QVariant.
        return ok ? QVariant(value) : QVariant();
    }

    QVariant temporal() const
    {
        const auto* t = reinterpret_cast<const MYSQL_TIME*>(buffer.data());
        // A zero date from the server gives an invalid QDate.
        const QDate date(int(t->year), int(t->month), int(t->day));
        const QTime time(int(t->hour), int(t->minute), int(t->second), int(t->second_part / 1000));
        if (type.id() == QMetaType::QDateTime)
            return QDateTime(date, time);
        return date;
    }
};

QSqlField fieldOf(const MYSQL_FIELD& field)
{
    // Name, Qt type and table of the column, required when NOT NULL, with its declared length,
    // decimals and auto-increment flag.
    QSqlField f(QString::fromUtf8(field.name), columnType(field.type, field.flags), QString::fromUtf8(field.table));
    f.setRequired(IS_NOT_NULL(field.flags));
    f.setLength(int(field.length));
    f.setPrecision(int(field.decimals));
    f.setAutoValue(field.flags & AUTO_INCREMENT_FLAG);
    return f;
}

AppError failure(int code, const char* serverText)
{
    // The French text comes from ServerErrorText::ForStatement; the server's number is kept with
    // it.
    return AppError(ServerErrorText::ForStatement(code, QString::fromUtf8(serverText)), code);
}

} // namespace

NativeStatement::NativeStatement(st_mysql* session, const QString& sql)
{
    m_statement = mysql_stmt_init(session);
    if (!m_statement)
        throw failure(int(mysql_errno(session)), mysql_error(session));
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(m_statement, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        // The error is built before closing, since its text is read from the statement the close
        // frees.
        const AppError error = failure(int(mysql_stmt_errno(m_statement)), mysql_stmt_error(m_statement));
        mysql_stmt_close(m_statement);
        throw error;
    }
    // Texts and numbers fit the length their column declares; a long text
    // or a picture is measured while the rows are stored, so that its buffer
    // is as long as the longest value and no longer.
    if (MYSQL_RES* metadata = mysql_stmt_result_metadata(m_statement)) {
        const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
        // A my_bool because the attribute is set through a pointer to one.
        my_bool measure = 0;
        for (unsigned int i = 0; i < mysql_num_fields(metadata); ++i)
            measure = measure || isBlob(fields[i].type);
        mysql_free_result(metadata);
        if (measure)
            mysql_stmt_attr_set(m_statement, STMT_ATTR_UPDATE_MAX_LENGTH, &measure);
    }
    m_parameterCount = int(mysql_stmt_param_count(m_statement));
}

NativeStatement::~NativeStatement()
{
    // Closing also frees it; on a session already gone, nothing is sent.
    mysql_stmt_close(m_statement);
}

SqlResult NativeStatement::execute(const QVariantList& values)
{
    ParameterBuffers parameters(values.size());
    // Values are bound only when their count matches the placeholders; otherwise nothing is bound
    // and mysql_stmt_execute is left to refuse the run.
    if (m_parameterCount > 0 && values.size() == m_parameterCount) {
        for (qsizetype i = 0; i < values.size(); ++i)
            parameters.bind(size_t(i), values[i]);
        if (mysql_stmt_bind_param(m_statement, parameters.binds.data()) != 0)
            fail();
    }
    if (mysql_stmt_execute(m_statement) != 0)
        fail();
    SqlResult result;
    // Only a statement with result columns has rows; affected rows and insert id are read either
    // way.
    if (mysql_stmt_field_count(m_statement) > 0)
        readRows(result);
    result.rowsAffected = int(mysql_stmt_affected_rows(m_statement));
    const quint64 insertId = mysql_stmt_insert_id(m_statement);
    // An insert id of 0 means none, and lastInsertId stays unset.
    if (insertId != 0)
        result.lastInsertId = QVariant(insertId);
    // Drained before returning so the statement is ready for its next run.
    skipFurtherResults();
    return result;
}

void NativeStatement::readRows(SqlResult& result)
{
    // Metadata gives the columns' names, types and lengths the readers are sized from.
    MYSQL_RES* metadata = mysql_stmt_result_metadata(m_statement);
    if (!metadata)
        fail();
    // Storing every row on the client gives the row count and the measured longest values before
    // any row is read.
    if (mysql_stmt_store_result(m_statement) != 0) {
        mysql_free_result(metadata);
        fail();
    }
    const unsigned int count = mysql_num_fields(metadata);
    const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
    // Both vectors are sized once: each binding points into its reader, so neither may grow
    // afterwards.
    std::vector<ColumnReader> columns(count);
    std::vector<MYSQL_BIND> binds(count);
    for (unsigned int i = 0; i < count; ++i) {
        result.columns.append(fieldOf(fields[i]));
        columns[i].bindTo(binds[i], fields[i]);
    }
    mysql_free_result(metadata);
    // The rows are made for the stored row count up front.
    result.rows = SqlRows(result.columns, qsizetype(mysql_stmt_num_rows(m_statement)));
    // A result with no columns has nothing to bind.
    if (count > 0 && mysql_stmt_bind_result(m_statement, binds.data()) != 0)
        fail();
    int status = 0;
    // MYSQL_DATA_TRUNCATED still delivers the row; each reader checks its own truncated flag in
    // readWhole.
    while ((status = mysql_stmt_fetch(m_statement)) == 0 || status == MYSQL_DATA_TRUNCATED) {
        for (unsigned int i = 0; i < count; ++i) {
            if (status == MYSQL_DATA_TRUNCATED)
                columns[i].readWhole(m_statement, binds[i], i);
            columns[i].appendTo(result.rows);
        }
        result.rows.endRow();
        // Buffers grown for a long value stay bound for the next rows.
        if (status == MYSQL_DATA_TRUNCATED && mysql_stmt_bind_result(m_statement, binds.data()) != 0)
            fail();
    }
    // A row that cannot be fetched must not pass for the end of the rows.
    if (status != MYSQL_NO_DATA) {
        // The stored rows are freed before throwing, as after a full read.
        mysql_stmt_free_result(m_statement);
        fail();
    }
    mysql_stmt_free_result(m_statement);
}

void NativeStatement::skipFurtherResults()
{
    // A procedure's call ends with a status of its own after its results.
    while (mysql_stmt_more_results(m_statement)) {
        // A positive value is an error; 0 means another result follows, -1 none.
        if (mysql_stmt_next_result(m_statement) > 0)
            fail();
        mysql_stmt_free_result(m_statement);
    }
}

void NativeStatement::fail() const
{
    // Every failure of the statement throws with its own number and text.
    throw failure(int(mysql_stmt_errno(m_statement)), mysql_stmt_error(m_statement));
}
