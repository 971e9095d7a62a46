/*
 * Holds one staff grade as a plain value: code, title and weekly hours, plus an id that is 0 when
 * the code-only constructor is used. It has no database access; callers fill it and read it
 * through the getters and setters.
 */
#pragma once

#include <QString>

// A staff grade with its weekly teaching hours (table grade, kept by the staff module).
class TCGrade {
public:
    TCGrade(const QString& code, const QString& intitule, int volumeHoraireHebdomadaire);
    TCGrade(int id, const QString& code, const QString& intitule, int volumeHoraireHebdomadaire);
    TCGrade(const TCGrade& grade) = default;

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetCode() const { return Code; }
    void SetCode(const QString& code) { Code = code; }
    const QString& GetIntitule() const { return Intitule; }
    void SetIntitule(const QString& intitule) { Intitule = intitule; }
    int GetVolumeHoraireHebdomadaire() const { return VolumeHoraireHebdomadaire; }
    void SetVolumeHoraireHebdomadaire(int volume) { VolumeHoraireHebdomadaire = volume; }

private:
    int Id = 0;
    QString Code;
    QString Intitule;
    int VolumeHoraireHebdomadaire = 0;
};
