#pragma once

#include <QString>

class QComboBox;
class TFeeNumberEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A field where a user types a text the program stores is limited to its
// column's length ("configuration.civilite_responsable"), read from the year
// database's schema: typing stops at the last character the column holds. A
// shorter limit the form set first is kept.
void LimitToColumn(QLineEdit* field, const QString& tableColumn);
// An editable list: its typed text.
void LimitToColumn(QComboBox* field, const QString& tableColumn);
// Several lines: what is typed or pasted past the limit is cut off.
void LimitToColumn(QPlainTextEdit* field, const QString& tableColumn);

// A number: no larger than its column holds (DECIMAL(15,2), INT), typing
// stopped at that number's length.
void LimitToColumn(TFeeNumberEdit* field, const QString& tableColumn);

// A text kept in no column (an address or a login of another service): its
// limit is stated where the form builds it.
void LimitToLength(QLineEdit* field, int length);

// The column a field was limited to ("table.column"); empty for none.
QString LimitingColumn(const QWidget* field);
// True when the field's limit was stated by LimitToLength.
bool LimitStated(const QWidget* field);
// The limit set on a field of several lines; 0 for none.
int PlainTextLimit(const QPlainTextEdit* field);
