#pragma once

#include "platform/sql/AppError.h"
#include "support/BitmapBytes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the cases of the data layer share: refused calls, the texts a combo box
// shows and the bytes of a stored picture.

// A call and the message its refusal must carry.
struct Refusal {
    std::function<void()> call;
    QString message;
};

// Each call must raise AppError carrying its own message.
inline void expectRefusals(const std::vector<Refusal>& refusals)
{
    for (const Refusal& refusal : refusals) {
        try {
            refusal.call();
            ADD_FAILURE() << "not refused: " << refusal.message.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), refusal.message);
        }
    }
}

inline QStringList itemTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}
