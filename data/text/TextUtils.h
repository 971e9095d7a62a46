#pragma once

#include <QString>

class QRandomGenerator;

// Text routines of the matricule generator.

// Random text of characters drawn uniformly and independently from alphabet
// (a blank alphabet means digits and capital letters), of a length drawn
// uniformly from minLen to maxLen, both included; length 1 when either bound
// is negative, minLen when maxLen is below it.
QString RandomString(const QString& alphabet, int minLen, int maxLen);
// The same drawn from the generator given: one seeded alike draws alike.
QString RandomString(const QString& alphabet, int minLen, int maxLen, QRandomGenerator& random);

// s preceded by as many ch as needed to reach len characters (s unchanged
// when already that long).
QString PadLeft(const QString& s, QChar ch, int len);

// Characters from to to of s, counted from 1, both included; empty when to is
// below from. Positions outside s are ignored.
QString SubString(const QString& s, int from, int to);
