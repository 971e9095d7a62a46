#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The look of a cell. Every property is optional: a style applied to cells
// changes only the properties it sets, as choosing "bold" in a spreadsheet
// leaves the font size alone. Built with designated initialisers:
//   WorkbookCellStyle{.fontName = "Arial", .fontSize = 12, .bold = true}
struct WorkbookCellStyle {
    enum class Horizontal { General, Left, Center, Right };
    enum class Vertical { Bottom, Center, Top };
    enum class Border { None, Thin, Medium, Thick };

    // The number format that makes a cell keep what is written into it as text.
    static inline const QString TextFormat = QStringLiteral("@");
    // The number format of a date shown day first, as the workstation writes it.
    static inline const QString DateFormat = QStringLiteral("dd/mm/yyyy");

    std::optional<QString> fontName{};
    std::optional<double> fontSize{};
    std::optional<bool> bold{};
    std::optional<bool> italic{};
    std::optional<bool> underline{};
    std::optional<QColor> fontColor{};
    std::optional<QColor> fillColor{};
    std::optional<Horizontal> horizontal{};
    std::optional<Vertical> vertical{};
    std::optional<bool> wrapText{};
    std::optional<Border> border{}; // the four sides
    std::optional<QString> numberFormat{}; // "@", "0.00", "#,##0", "dd/mm/yyyy"...

    // Takes every property the patch sets.
    void apply(const WorkbookCellStyle& patch);
    bool isText() const { return numberFormat == TextFormat; }
    bool isEmpty() const;
    // Equal keys for equal looks: the workbook stores each look once.
    QString key() const;

    bool operator==(const WorkbookCellStyle&) const = default;
};
