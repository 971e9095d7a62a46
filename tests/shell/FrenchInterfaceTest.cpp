#include "shell/FrenchInterface.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Qt's own buttons and dialogs speak French on any machine.
TEST(FrenchInterfaceTest, QtsOwnTextsAndTheDefaultLocaleAreFrench)
{
    const QLocale before;
    ASSERT_TRUE(UseFrenchInterface(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), "Annuler");
    EXPECT_EQ(QLocale().language(), QLocale::French);
    EXPECT_EQ(QLocale().monthName(2), "février");
    // The other cases of this program run as they always did.
    QLocale::setDefault(before);
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace
