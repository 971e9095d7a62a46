-- Upgrade of a year database made before the class head counts were kept by
-- the server: installs the triggers on eleve exactly as db/year.sql does, then
-- sets every class's effectif to its active students. Load it once into each
-- older year database, with every workstation closed:
--   mariadb bd_2011_2012 < db/upgrade/classe_effectif.sql

SET NAMES utf8mb4;

DROP TRIGGER IF EXISTS eleve_effectif_ajout;
DROP TRIGGER IF EXISTS eleve_effectif_retrait;
DROP TRIGGER IF EXISTS eleve_effectif_modif;

-- classe.effectif is the number of the class's active students (exclu '0':
-- neither excluded nor suspended), kept by the triggers below in the same
-- transaction as every write to eleve, whoever makes it: enrolment, import,
-- re-enrolment, transfer, suspension, reactivation, exclusion and deletion.
-- Each change moves the count by one under the class row's lock, which reads
-- the count as last committed: two desks enrolling into one class at once
-- both count. Other writes to eleve (standing, amounts, group) touch no class.
DELIMITER //

CREATE TRIGGER eleve_effectif_ajout AFTER INSERT ON eleve FOR EACH ROW
IF NEW.exclu = '0' THEN
  UPDATE classe SET effectif = effectif + 1 WHERE code = NEW.idclasse;
END IF//

CREATE TRIGGER eleve_effectif_retrait AFTER DELETE ON eleve FOR EACH ROW
IF OLD.exclu = '0' THEN
  UPDATE classe SET effectif = effectif - 1 WHERE code = OLD.idclasse;
END IF//

CREATE TRIGGER eleve_effectif_modif AFTER UPDATE ON eleve FOR EACH ROW
IF OLD.idclasse <> NEW.idclasse OR OLD.exclu <> NEW.exclu THEN
  IF OLD.exclu = '0' THEN
    UPDATE classe SET effectif = effectif - 1 WHERE code = OLD.idclasse;
  END IF;
  IF NEW.exclu = '0' THEN
    UPDATE classe SET effectif = effectif + 1 WHERE code = NEW.idclasse;
  END IF;
END IF//

DELIMITER ;

-- Counts kept until now by each form (an import counted suspended students, a
-- bulk deletion lowered nothing) are set right once.
UPDATE classe C
SET C.effectif = (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0');
