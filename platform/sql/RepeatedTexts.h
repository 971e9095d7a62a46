#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The texts a column of a result repeats (a class, a level, "Oui"/"Non"),
// kept once: a repeated text shares the copy already kept instead of holding
// a copy of its own until the result goes, which on a long list is most of
// what keeping the rows costs over reading them. A column whose texts hardly
// repeat (names, matricules) stops being looked at after its first rows.
class RepeatedTexts {
public:
    QVariant shared(QVariant&& value)
    {
        // A NULL stays apart: it would compare equal to an empty text.
        if (!m_active || value.typeId() != QMetaType::QString || value.isNull())
            return std::move(value);
        const QString& text = *static_cast<const QString*>(value.constData());
        ++m_seen;
        for (const QVariant& kept : std::as_const(m_kept)) {
            if (*static_cast<const QString*>(kept.constData()) == text) {
                ++m_repeated;
                return kept;
            }
        }
        if (m_seen >= trialValues && m_repeated * 2 < m_seen)
            m_active = false;
        else if (m_kept.size() < keptTexts)
            m_kept.append(value);
        return std::move(value);
    }

private:
    static constexpr int keptTexts = 24;
    static constexpr int trialValues = 64;
    QList<QVariant> m_kept;
    int m_seen = 0;
    int m_repeated = 0;
    bool m_active = true;
};
