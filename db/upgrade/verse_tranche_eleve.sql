-- Upgrade of a year database that has the balance summary (see
-- solde_eleve_frais.sql) but not what was paid on each instalment row:
-- creates the procedures of verse_tranche_eleve, replaces the summary's
-- triggers on tranche_eleve, versement and recu with those of db/year.sql,
-- which keep both, and creates the table filled from the payment rows, in one
-- statement and last, so that an upgrade stopped on the way leaves no table
-- to be trusted (a payment then reads the payment rows). Every statement
-- replaces what it finds: loading it again counts the sums again. Load it
-- with every workstation closed:
--   mariadb bd_2011_2012 < db/upgrade/verse_tranche_eleve.sql

SET NAMES utf8mb4;

-- Stops here, changing nothing, in a year database without the balance
-- summary, whose procedures the new triggers call: load
-- solde_eleve_frais.sql instead, which brings both.
DELIMITER //
BEGIN NOT ATOMIC
  IF (SELECT COUNT(*) FROM information_schema.TABLES
      WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'solde_eleve_frais') = 0
     OR (SELECT COUNT(*) FROM information_schema.ROUTINES
         WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_TYPE = 'PROCEDURE'
         AND ROUTINE_NAME IN ('solde_tranche_eleve', 'solde_versement', 'solde_recu', 'solde_tranche')) < 4 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Cette base n''a pas le cumul des soldes : chargez solde_eleve_frais.sql, qui apporte les deux.';
  END IF;
END//
DELIMITER ;

-- A payment row: its amount, when its receipt is valid; also to what his own
-- receipts paid when the receipt is of the instalment row's student.
CREATE OR REPLACE PROCEDURE verse_versement(p_facteur INT,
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
CREATE OR REPLACE PROCEDURE verse_recu(p_facteur INT,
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
CREATE OR REPLACE PROCEDURE recompter_verse_tranche_eleve(p_id INT,
                                               p_mat VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci)
MODIFIES SQL DATA
SQL SECURITY INVOKER
REPLACE INTO verse_tranche_eleve (id_tranche_eleve, verse, verse_par_lui)
SELECT V.id_tranche_eleve, SUM(IF(R.numero IS NULL, 0, V.montant)), SUM(IF(R.mat_eleve = p_mat, V.montant, 0))
FROM versement V
LEFT JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V'
WHERE V.id_tranche_eleve = p_id
GROUP BY V.id_tranche_eleve;

DELIMITER //

CREATE OR REPLACE TRIGGER tranche_eleve_solde_ajout AFTER INSERT ON tranche_eleve FOR EACH ROW
BEGIN
  CALL solde_tranche_eleve(1, NEW.id, NEW.mat_eleve, NEW.id_tranche, NEW.montant, NEW.etat);
  IF EXISTS (SELECT 1 FROM versement V WHERE V.id_tranche_eleve = NEW.id) THEN
    CALL recompter_verse_tranche_eleve(NEW.id, NEW.mat_eleve);
  END IF;
END//

CREATE OR REPLACE TRIGGER tranche_eleve_solde_retrait AFTER DELETE ON tranche_eleve FOR EACH ROW
BEGIN
  CALL solde_tranche_eleve(-1, OLD.id, OLD.mat_eleve, OLD.id_tranche, OLD.montant, OLD.etat);
  IF EXISTS (SELECT 1 FROM versement V WHERE V.id_tranche_eleve = OLD.id) THEN
    CALL recompter_verse_tranche_eleve(OLD.id, NULL);
  END IF;
END//

CREATE OR REPLACE TRIGGER tranche_eleve_solde_modif AFTER UPDATE ON tranche_eleve FOR EACH ROW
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

CREATE OR REPLACE TRIGGER versement_solde_ajout AFTER INSERT ON versement FOR EACH ROW
BEGIN
  CALL solde_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
  CALL verse_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
END//

CREATE OR REPLACE TRIGGER versement_solde_retrait AFTER DELETE ON versement FOR EACH ROW
BEGIN
  CALL solde_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
  CALL verse_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
END//

CREATE OR REPLACE TRIGGER versement_solde_modif AFTER UPDATE ON versement FOR EACH ROW
IF OLD.montant <> NEW.montant OR OLD.id_tranche_eleve <> NEW.id_tranche_eleve THEN
  CALL solde_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
  CALL solde_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
  CALL verse_versement(-1, OLD.numero_recu, OLD.id_tranche_eleve, OLD.montant);
  CALL verse_versement(1, NEW.numero_recu, NEW.id_tranche_eleve, NEW.montant);
END IF//

CREATE OR REPLACE TRIGGER recu_solde_ajout AFTER INSERT ON recu FOR EACH ROW
IF NEW.etat = 'V' AND EXISTS (SELECT 1 FROM versement V WHERE V.numero_recu = NEW.numero) THEN
  CALL solde_recu(1, NEW.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
  CALL verse_recu(1, NEW.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
END IF//

CREATE OR REPLACE TRIGGER recu_solde_retrait AFTER DELETE ON recu FOR EACH ROW
BEGIN
  CALL solde_recu(-1, OLD.numero, OLD.numero, OLD.mat_eleve, OLD.etat);
  CALL verse_recu(-1, OLD.numero, OLD.numero, OLD.mat_eleve, OLD.etat);
END//

CREATE OR REPLACE TRIGGER recu_solde_modif AFTER UPDATE ON recu FOR EACH ROW
IF OLD.etat <> NEW.etat OR OLD.mat_eleve <> NEW.mat_eleve THEN
  CALL solde_recu(-1, OLD.numero, NEW.numero, OLD.mat_eleve, OLD.etat);
  CALL solde_recu(1, OLD.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
  CALL verse_recu(-1, OLD.numero, NEW.numero, OLD.mat_eleve, OLD.etat);
  CALL verse_recu(1, OLD.numero, NEW.numero, NEW.mat_eleve, NEW.etat);
END IF//

DELIMITER ;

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
CREATE OR REPLACE TABLE verse_tranche_eleve (
  id_tranche_eleve INT           NOT NULL,   -- tranche_eleve.id
  verse            DECIMAL(15,2) NOT NULL DEFAULT 0,
  verse_par_lui    DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_tranche_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci
SELECT V.id_tranche_eleve, SUM(IF(R.numero IS NULL, 0, V.montant)) AS verse,
       SUM(IF(R.mat_eleve = TE.mat_eleve, V.montant, 0)) AS verse_par_lui
FROM versement V
LEFT JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve
LEFT JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V'
GROUP BY V.id_tranche_eleve;
