-- Last step of tools/upgrade-year.sh on a year database, once db/year.sql
-- has brought the tables and triggers: the sums and counts the triggers keep
-- are counted again from the rows, in one transaction, whatever the year held
-- (nothing, sums kept by an earlier trigger, or the right ones: then nothing
-- changes). No workstation is connected meanwhile.

SET NAMES utf8mb4;
START TRANSACTION;

-- Each student's sums per fee (solde_eleve_frais). Rows whose sums fall to
-- zero stay, as the triggers leave them.
UPDATE solde_eleve_frais SET total = 0, montant_a_verser = 0, montant_verse = 0;
INSERT INTO solde_eleve_frais (mat_eleve, id_frais, total, montant_a_verser, montant_verse)
SELECT D.mat_eleve, D.id_frais, D.total, D.montant_a_verser, COALESCE(P.paye, 0)
FROM (SELECT TE.mat_eleve, T.id_frais, SUM(T.montant) AS total, SUM(TE.montant) AS montant_a_verser
      FROM tranche_eleve TE
      INNER JOIN tranche T ON T.id = TE.id_tranche
      WHERE TE.etat = 'V'
      GROUP BY TE.mat_eleve, T.id_frais) D
LEFT JOIN (SELECT R.mat_eleve, T.id_frais, SUM(V.montant) AS paye
           FROM recu R
           INNER JOIN versement V ON V.numero_recu = R.numero
           INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve AND TE.etat = 'V'
                                      AND TE.mat_eleve = R.mat_eleve
           INNER JOIN tranche T ON T.id = TE.id_tranche
           WHERE R.etat = 'V'
           GROUP BY R.mat_eleve, T.id_frais) P ON P.mat_eleve = D.mat_eleve AND P.id_frais = D.id_frais
ON DUPLICATE KEY UPDATE total = VALUES(total), montant_a_verser = VALUES(montant_a_verser),
                        montant_verse = VALUES(montant_verse);

-- What was paid on each instalment row (verse_tranche_eleve), payment rows
-- naming an instalment row that no longer exists included.
UPDATE verse_tranche_eleve SET verse = 0, verse_par_lui = 0;
INSERT INTO verse_tranche_eleve (id_tranche_eleve, verse, verse_par_lui)
SELECT V.id_tranche_eleve, SUM(IF(R.numero IS NULL, 0, V.montant)), SUM(IF(R.mat_eleve = TE.mat_eleve, V.montant, 0))
FROM versement V
LEFT JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve
LEFT JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V'
GROUP BY V.id_tranche_eleve
ON DUPLICATE KEY UPDATE verse = VALUES(verse), verse_par_lui = VALUES(verse_par_lui);

-- Each class's head count: its active students.
UPDATE classe C
SET C.effectif = (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0');

COMMIT;
