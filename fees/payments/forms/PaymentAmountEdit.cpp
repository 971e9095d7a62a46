#include "fees/payments/forms/PaymentAmountEdit.h"
#include "forms/ColumnLimits.h"
#include "forms/FeeSetupTexts.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <optional>

namespace {

// Up to 13 whole digits keeps the cents inside what the columns hold.
const QRegularExpression amountPattern(QStringLiteral("^(\\d{1,13})(?:[.,](\\d{0,2}))?$"));

std::optional<Cents> parsed(const QString& text)
{
    const QRegularExpressionMatch match = amountPattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const Cents fraction = (match.captured(2) + QStringLiteral("00")).left(2).toLongLong();
    return match.captured(1).toLongLong() * 100 + fraction;
}

} // namespace

TPaymentAmountEdit::TPaymentAmountEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
    m_defaultColour = palette().color(QPalette::Text);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only what can become an amount may be typed, as on the cash desk's keypad.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{0,13}(?:[.,]\\d{0,2})?$")), this));
    // What that pattern takes at its longest: 13 whole digits, the separator
    // and the cents, which the money columns (DECIMAL(15,2)) hold.
    LimitToLength(this, 16);
    connect(this, &QLineEdit::textChanged, this, [this] { showRange(); });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (IsValid())
            setText(PaymentAmountText(Value()));
    });
}

bool TPaymentAmountEdit::IsValid() const
{
    return parsed(text()).has_value();
}

Cents TPaymentAmountEdit::Value() const
{
    return parsed(text()).value_or(0);
}

void TPaymentAmountEdit::SetValue(Cents cents)
{
    setText(PaymentAmountText(cents));
}

void TPaymentAmountEdit::SetMaximum(Cents cents)
{
    m_maximum = cents;
    showRange();
}

void TPaymentAmountEdit::SetTextColour(const QColor& colour)
{
    m_colour = colour;
    showRange();
}

void TPaymentAmountEdit::showRange()
{
    const bool above = !isReadOnly() && Value() > m_maximum;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, above ? QColor(Qt::red) : (m_colour.isValid() ? m_colour : m_defaultColour));
    setPalette(colours);
}

#include "moc_PaymentAmountEdit.cpp"
