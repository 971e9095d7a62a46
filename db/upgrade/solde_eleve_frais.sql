-- Upgrade of a year database made before the balance summary: creates
-- solde_eleve_frais and verse_tranche_eleve, their procedures and triggers
-- exactly as db/year.sql does, then fills them from the instalment and
-- payment rows. Load it
-- once into each older year database, with every workstation closed:
--   mariadb bd_2011_2012 < db/upgrade/solde_eleve_frais.sql

SET NAMES utf8mb4;

-- What each student owes and has paid on each fee, kept by the triggers below
-- so that the balance lists read one row per student and fee instead of every
-- instalment and payment row of the year. For a student and a fee:
--   total            the catalogue amounts (tranche.montant) of his valid
--                    instalment rows of the fee;
--   montant_a_verser their own amounts (tranche_eleve.montant, net of his
--                    reductions);
--   montant_verse    what valid receipts of his paid on those rows
--                    (versement through recu in state 'V').
-- An instalment row counts only while it is valid and its instalment exists.
-- A row whose sums fall to zero stays.
CREATE TABLE solde_eleve_frais (
  mat_eleve        VARCHAR(30)   NOT NULL,   -- eleve.mat
  id_frais         INT           NOT NULL,   -- frais.id
  total            DECIMAL(15,2) NOT NULL DEFAULT 0,
  montant_a_verser DECIMAL(15,2) NOT NULL DEFAULT 0,
  montant_verse    DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (mat_eleve, id_frais)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Each procedure below adds to the summary what one row of a table brings to
-- it, times p_facteur: 1 adds it, -1 takes it off. Several rows of one
-- student and fee are added one after the other (no grouping: no temporary
-- table on the payment path). A trigger takes off what the old row brought
-- and adds what the new one brings, so the summary follows every write,
-- whoever makes it. Taking off only ever finds rows already there (a row a
-- student's sums need is never deleted).
-- The program changes one student's rows only under the lock of his eleve
-- row, so the rows read here do not change under a trigger meanwhile.

-- An instalment row: its catalogue amount, its own amount and what valid
-- receipts of its student paid on it.
CREATE PROCEDURE solde_tranche_eleve(p_facteur INT, p_id INT,
                                     p_mat VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                                     p_id_tranche INT, p_montant DECIMAL(15,2), p_etat CHAR(1))
MODIFIES SQL DATA
SQL SECURITY INVOKER
INSERT INTO solde_eleve_frais (mat_eleve, id_frais, total, montant_a_verser, montant_verse)
SELECT p_mat, T.id_frais, p_facteur * T.montant, p_facteur * p_montant,
       p_facteur * (SELECT COALESCE(SUM(V.montant), 0)
                    FROM versement V
                    INNER JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V' AND R.mat_eleve = p_mat
                    WHERE V.id_tranche_eleve = p_id)
FROM tranche T
WHERE T.id = p_id_tranche AND p_etat = 'V'
ON DUPLICATE KEY UPDATE total = total + VALUES(total),
                        montant_a_verser = montant_a_verser + VALUES(montant_a_verser),
                        montant_verse = montant_verse + VALUES(montant_verse);

-- A payment row: its amount, when its receipt is valid and it pays a valid
-- instalment row of the receipt's own student.
CREATE PROCEDURE solde_versement(p_facteur INT,
                                 p_numero_recu VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                                 p_id_tranche_eleve INT, p_montant DECIMAL(15,2))
MODIFIES SQL DATA
SQL SECURITY INVOKER
INSERT INTO solde_eleve_frais (mat_eleve, id_frais, total, montant_a_verser, montant_verse)
SELECT TE.mat_eleve, T.id_frais, 0, 0, p_facteur * p_montant
FROM tranche_eleve TE
INNER JOIN tranche T ON T.id = TE.id_tranche
INNER JOIN recu R ON R.numero = p_numero_recu AND R.etat = 'V' AND R.mat_eleve = TE.mat_eleve
WHERE TE.id = p_id_tranche_eleve AND TE.etat = 'V'
ON DUPLICATE KEY UPDATE montant_verse = montant_verse + VALUES(montant_verse);

-- A receipt: its payment rows on valid instalment rows of its student, when
-- it is valid. Its rows are those under either of its two numbers: a receipt
-- is renamed with its rows in one statement, in whichever order the server
-- updates them.
CREATE PROCEDURE solde_recu(p_facteur INT,
                            p_numero VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                            p_autre_numero VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                            p_mat VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                            p_etat CHAR(1))
MODIFIES SQL DATA
SQL SECURITY INVOKER
INSERT INTO solde_eleve_frais (mat_eleve, id_frais, total, montant_a_verser, montant_verse)
SELECT TE.mat_eleve, T.id_frais, 0, 0, p_facteur * V.montant
FROM versement V
INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve AND TE.etat = 'V' AND TE.mat_eleve = p_mat
INNER JOIN tranche T ON T.id = TE.id_tranche
WHERE V.numero_recu IN (p_numero, p_autre_numero) AND p_etat = 'V'
ON DUPLICATE KEY UPDATE montant_verse = montant_verse + VALUES(montant_verse);

-- An instalment of the catalogue: what each valid instalment row of it
-- brings (as solde_tranche_eleve counts it) to the instalment's fee.
CREATE PROCEDURE solde_tranche(p_facteur INT, p_id INT, p_id_frais INT, p_montant DECIMAL(15,2))
MODIFIES SQL DATA
SQL SECURITY INVOKER
INSERT INTO solde_eleve_frais (mat_eleve, id_frais, total, montant_a_verser, montant_verse)
SELECT TE.mat_eleve, p_id_frais, p_facteur * p_montant, p_facteur * TE.montant,
       p_facteur * (SELECT COALESCE(SUM(V.montant), 0)
                    FROM versement V
                    INNER JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V' AND R.mat_eleve = TE.mat_eleve
                    WHERE V.id_tranche_eleve = TE.id)
FROM tranche_eleve TE
WHERE TE.id_tranche = p_id AND TE.etat = 'V'
ON DUPLICATE KEY UPDATE total = total + VALUES(total),
                        montant_a_verser = montant_a_verser + VALUES(montant_a_verser),
                        montant_verse = montant_verse + VALUES(montant_verse);

-- What was paid on each instalment row (verse_tranche_eleve, created at the
-- end of this file): each procedure below adds what one row brings to it,
-- times p_facteur, as for the balance summary.

-- A payment row: its amount, when its receipt is valid; also to what his own
-- receipts paid when the receipt is of the instalment row's student.
CREATE PROCEDURE verse_versement(p_facteur INT,
                                 p_numero_recu VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                                 p_id_tranche_eleve INT, p_montant DECIMAL(15,2))
MODIFIES SQL DATA
SQL SECURITY INVOKER
INSERT INTO verse_tranche_eleve (id_tranche_eleve, verse, verse_par_lui)
SELECT p_id_tranche_eleve, p_facteur * p_montant, IF(TE.mat_eleve = R.mat_eleve, p_facteur * p_montant, 0)
FROM recu R
LEFT JOIN tranche_eleve TE ON TE.id = p_id_tranche_eleve
WHERE R.numero = p_numero_recu AND R.etat = 'V'
ON DUPLICATE KEY UPDATE verse = verse + VALUES(verse), verse_par_lui = verse_par_lui + VALUES(verse_par_lui);

-- A receipt: its payment rows under either of its numbers, when it is valid.
CREATE PROCEDURE verse_recu(p_facteur INT,
                            p_numero VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                            p_autre_numero VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                            p_mat VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
                            p_etat CHAR(1))
MODIFIES SQL DATA
SQL SECURITY INVOKER
INSERT INTO verse_tranche_eleve (id_tranche_eleve, verse, verse_par_lui)
SELECT V.id_tranche_eleve, p_facteur * V.montant, IF(TE.mat_eleve = p_mat, p_facteur * V.montant, 0)
FROM versement V
LEFT JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve
WHERE V.numero_recu IN (p_numero, p_autre_numero) AND p_etat = 'V'
ON DUPLICATE KEY UPDATE verse = verse + VALUES(verse), verse_par_lui = verse_par_lui + VALUES(verse_par_lui);

-- An instalment row written, deleted or given to another student (p_mat:
-- its student now, NULL once deleted) after rows were paid on it: its sums
-- counted again from them, which are few (called only when there are some).
CREATE PROCEDURE recompter_verse_tranche_eleve(p_id INT,
                                               p_mat VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci)
MODIFIES SQL DATA
SQL SECURITY INVOKER
REPLACE INTO verse_tranche_eleve (id_tranche_eleve, verse, verse_par_lui)
SELECT V.id_tranche_eleve, SUM(IF(R.numero IS NULL, 0, V.montant)), SUM(IF(R.mat_eleve = p_mat, V.montant, 0))
FROM versement V
LEFT JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V'
WHERE V.id_tranche_eleve = p_id
GROUP BY V.id_tranche_eleve;

-- The triggers hold more than one statement: the file is loaded with the
-- mariadb client, which reads the DELIMITER lines.
DELIMITER //

-- Instalment rows: every change counts (reductions, withdrawals, deletions).
-- What was paid on a row changes only with its id or its student, and only
-- when rows were paid on it (a new student's rows have none).
CREATE TRIGGER tranche_eleve_solde_ajout AFTER INSERT ON tranche_eleve FOR EACH ROW
BEGIN
  CALL solde_tranche_eleve(1, NEW.id, NEW.mat_eleve, NEW.id_tranche, NEW.montant, NEW.etat);
  IF EXISTS (SELECT 1 FROM versement V WHERE V.id_tranche_eleve = NEW.id) THEN
    CALL recompter_verse_tranche_eleve(NEW.id, NEW.mat_eleve);
  END IF;
END//

CREATE TRIGGER tranche_eleve_solde_retrait AFTER DELETE ON tranche_eleve FOR EACH ROW
BEGIN
  CALL solde_tranche_eleve(-1, OLD.id, OLD.mat_eleve, OLD.id_tranche, OLD.montant, OLD.etat);
  IF EXISTS (SELECT 1 FROM versement V WHERE V.id_tranche_eleve = OLD.id) THEN
    CALL recompter_verse_tranche_eleve(OLD.id, NULL);
  END IF;
END//

CREATE TRIGGER tranche_eleve_solde_modif AFTER UPDATE ON tranche_eleve FOR EACH ROW
BEGIN
  CALL solde_tranche_eleve(-1, OLD.id, OLD.mat_eleve, OLD.id_tranche, OLD.montant, OLD.etat);
  CALL solde_tranche_eleve(1, NEW.id, NEW.mat_eleve, NEW.id_tranche, NEW.montant, NEW.etat);
  IF OLD.id <> NEW.id AND EXISTS (SELECT 1 FROM versement V WHERE V.id_tranche_eleve = OLD.id) THEN
    CALL recompter_verse_tranche_eleve(OLD.id, NULL);
  END IF;
  IF (OLD.id <> NEW.id OR OLD.mat_eleve <> NEW.mat_eleve)
     AND EXISTS (SELECT 1 FROM versement V WHERE V.id_tranche_eleve = NEW.id) THEN
    CALL recompter_verse_tranche_eleve(NEW.id, NEW.mat_eleve);
  END IF;
END//

-- Payment rows: only the amount and the instalment row paid count. A change
-- of receipt number alone is the receipt's renaming (its rows move with it,
-- while every cashier waits for the numbering): it runs no statement here.
CREATE TRIGGER versement_solde_ajout AFTER INSERT ON versement FOR EACH ROW
BEGIN
  CALL solde_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
  CALL verse_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
END//

CREATE TRIGGER versement_solde_retrait AFTER DELETE ON versement FOR EACH ROW
BEGIN
  CALL solde_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
  CALL verse_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
END//

CREATE TRIGGER versement_solde_modif AFTER UPDATE ON versement FOR EACH ROW
IF OLD.montant <> NEW.montant OR OLD.id_tranche_eleve <> NEW.id_tranche_eleve THEN
  CALL solde_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
  CALL solde_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
  CALL verse_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
  CALL verse_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
END IF//

-- Receipts: a cancellation (or its undoing) and a change of student count; a
-- renaming alone does not (see the payment rows). A receipt written after its
-- payment rows brings them; a deleted one takes off those still under it.
-- A receipt is written before its payment rows on every payment: it then has
-- none to bring, and finding so by its key costs far less than the statement.
CREATE TRIGGER recu_solde_ajout AFTER INSERT ON recu FOR EACH ROW
IF NEW.etat = 'V' AND EXISTS (SELECT 1 FROM versement V WHERE V.numero_recu = NEW.numero) THEN
  CALL solde_recu(1, NEW.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
  CALL verse_recu(1, NEW.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
END IF//

CREATE TRIGGER recu_solde_retrait AFTER DELETE ON recu FOR EACH ROW
BEGIN
  CALL solde_recu(-1, OLD.numero, OLD.numero, OLD.mat_eleve, OLD.etat);
  CALL verse_recu(-1, OLD.numero, OLD.numero, OLD.mat_eleve, OLD.etat);
END//

CREATE TRIGGER recu_solde_modif AFTER UPDATE ON recu FOR EACH ROW
IF OLD.etat <> NEW.etat OR OLD.mat_eleve <> NEW.mat_eleve THEN
  CALL solde_recu(-1, OLD.numero, NEW.numero, OLD.mat_eleve, OLD.etat);
  CALL solde_recu(1, OLD.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
  CALL verse_recu(-1, OLD.numero, NEW.numero, OLD.mat_eleve, OLD.etat);
  CALL verse_recu(1, OLD.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
END IF//

-- Instalments of the catalogue (fee set-up): a new amount or fee moves what
-- every student's rows of it bring.
CREATE TRIGGER tranche_solde_ajout AFTER INSERT ON tranche FOR EACH ROW
CALL solde_tranche(1, NEW.id, NEW.id_frais, NEW.montant)//

CREATE TRIGGER tranche_solde_retrait AFTER DELETE ON tranche FOR EACH ROW
CALL solde_tranche(-1, OLD.id, OLD.id_frais, OLD.montant)//

CREATE TRIGGER tranche_solde_modif AFTER UPDATE ON tranche FOR EACH ROW
IF OLD.montant <> NEW.montant OR OLD.id_frais <> NEW.id_frais OR OLD.id <> NEW.id THEN
  CALL solde_tranche(-1, OLD.id, OLD.id_frais, OLD.montant);
  CALL solde_tranche(1, NEW.id, NEW.id_frais, NEW.montant);
END IF//

DELIMITER ;

-- ---------------------------------------------------------------------------
-- What was paid on each instalment row
-- ---------------------------------------------------------------------------

-- What valid receipts paid on each instalment row (verse) and, of it, what
-- valid receipts of the row's own student paid (verse_par_lui): the sums of
-- its payment rows (versement, through recu in state 'V'), kept by the
-- balance summary's triggers above. A payment reads one row per instalment
-- row of the student here instead of every payment row on them, which grow
-- with each of his receipts. A row nothing was ever paid on may be missing:
-- it counts as zero. Payment rows naming an instalment row that no longer
-- exists are summed too (none of their receipts is then his own), so that the
-- row is right again when an instalment row is written under that id.
-- Created last: an upgrade stopped before it leaves no table to be trusted,
-- and a payment then reads his payment rows themselves.
CREATE TABLE verse_tranche_eleve (
  id_tranche_eleve INT           NOT NULL,   -- tranche_eleve.id
  verse            DECIMAL(15,2) NOT NULL DEFAULT 0,
  verse_par_lui    DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_tranche_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- What was paid on each instalment row, as the triggers keep it from now on.
INSERT INTO verse_tranche_eleve (id_tranche_eleve, verse, verse_par_lui)
SELECT V.id_tranche_eleve, SUM(IF(R.numero IS NULL, 0, V.montant)), SUM(IF(R.mat_eleve = TE.mat_eleve, V.montant, 0))
FROM versement V
LEFT JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve
LEFT JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V'
GROUP BY V.id_tranche_eleve;

-- The sums of every student and fee, as the triggers keep them from now on.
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
           GROUP BY R.mat_eleve, T.id_frais) P ON P.mat_eleve = D.mat_eleve AND P.id_frais = D.id_frais;
