-- The unique keys that let the database refuse a row two desks create at the
-- same instant: a fee validly linked twice to a level, a student entered
-- twice for an exam, two levels, classes, rooms, exams, series, banks,
-- groups, fees, reduction reasons, charge categories or charges of the same
-- name (blanks, case and accents ignored, as the forms compare them), two
-- matricule formats for one class, level or section, a second row of the
-- report options.
--
-- Nothing is deleted. Where rows already stored would break a key, that key
-- is not added: one line per value found more than once names its table, the
-- value and the rows holding it, and the last line says which keys are
-- missing. Mend those rows with the program (rename, withdraw), then load
-- this file again: it adds what is still missing and changes nothing else.
--
--   mariadb bd_2011_2012 < db/upgrade/unique_keys.sql

DROP PROCEDURE IF EXISTS cle_unique_ajouter;
DROP PROCEDURE IF EXISTS cle_nom_ajouter;
DELIMITER //
-- Adds the generated column p_colonne (when one is named and missing) and the
-- unique key p_cle on p_colonnes, unless stored rows share a value of them:
-- those are then listed (by p_ligne, their primary key) in cle_unique_doublons,
-- with p_valeur (an expression over the rows sharing it; '' for the value of
-- p_colonnes itself).
CREATE PROCEDURE cle_unique_ajouter(IN p_tableau VARCHAR(64), IN p_colonne VARCHAR(64), IN p_definition TEXT,
                                    IN p_cle VARCHAR(64), IN p_colonnes VARCHAR(255), IN p_ligne VARCHAR(64),
                                    IN p_valeur TEXT)
BEGIN
  IF p_colonne <> '' AND NOT EXISTS (SELECT 1 FROM information_schema.columns
                                     WHERE table_schema = DATABASE() AND table_name = p_tableau
                                       AND column_name = p_colonne) THEN
    EXECUTE IMMEDIATE CONCAT('ALTER TABLE ', p_tableau, ' ADD COLUMN ', p_colonne, ' ', p_definition);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM information_schema.statistics
                 WHERE table_schema = DATABASE() AND table_name = p_tableau
                   AND index_name = p_cle AND non_unique = 0) THEN
    -- A row with a NULL in the key never meets another: CONCAT is NULL then.
    EXECUTE IMMEDIATE CONCAT(
      'INSERT INTO cle_unique_doublons (tableau, cle, valeur, lignes) ',
      'SELECT ''', p_tableau, ''', ''', p_cle, ''', ',
      IF(p_valeur = '', CONCAT('CONCAT_WS('' | '', ', p_colonnes, ')'), p_valeur), ', ',
      'GROUP_CONCAT(', p_ligne, ' ORDER BY ', p_ligne, ' SEPARATOR '', '') ',
      'FROM ', p_tableau, ' GROUP BY ', p_colonnes, ' HAVING COUNT(CONCAT(', p_colonnes, ')) > 1');
    IF NOT EXISTS (SELECT 1 FROM cle_unique_doublons D WHERE D.tableau = p_tableau AND D.cle = p_cle) THEN
      IF EXISTS (SELECT 1 FROM information_schema.statistics
                 WHERE table_schema = DATABASE() AND table_name = p_tableau AND index_name = p_cle) THEN
        EXECUTE IMMEDIATE CONCAT('ALTER TABLE ', p_tableau, ' DROP KEY ', p_cle,
                                 ', ADD UNIQUE KEY ', p_cle, ' (', p_colonnes, ')');
      ELSE
        EXECUTE IMMEDIATE CONCAT('ALTER TABLE ', p_tableau, ' ADD UNIQUE KEY ', p_cle, ' (', p_colonnes, ')');
      END IF;
    END IF;
  END IF;
END//
-- The unique key on a name, blanks ignored: the generated column p_colonne
-- (of p_longueur characters) holds p_nom without its blanks, and the key
-- p_tableau_p_colonne is on it. Rows that share it are listed with their
-- names as stored, blanks kept, so that the school finds them.
CREATE PROCEDURE cle_nom_ajouter(IN p_tableau VARCHAR(64), IN p_colonne VARCHAR(64), IN p_nom VARCHAR(64),
                                 IN p_longueur INT, IN p_ligne VARCHAR(64))
BEGIN
  CALL cle_unique_ajouter(p_tableau, p_colonne,
                          CONCAT('VARCHAR(', p_longueur, ') AS (REPLACE(', p_nom, ', '' '', '''')) PERSISTENT INVISIBLE'),
                          CONCAT(p_tableau, '_', p_colonne), p_colonne, p_ligne,
                          CONCAT('GROUP_CONCAT(DISTINCT ', p_nom, ' ORDER BY ', p_nom, ' SEPARATOR '' / '')'));
END//
DELIMITER ;

CREATE TEMPORARY TABLE cle_unique_doublons (
  tableau VARCHAR(64)  NOT NULL,
  cle     VARCHAR(64)  NOT NULL,
  valeur  TEXT         NULL,
  lignes  TEXT         NULL
) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CALL cle_unique_ajouter('parametre_etat', 'une_ligne', 'CHAR(1) AS (''1'') VIRTUAL INVISIBLE',
                        'parametre_etat_une_ligne', 'une_ligne', 'id', '');
CALL cle_unique_ajouter('langue', '', '', 'langue_code', 'code', 'id', '');
CALL cle_unique_ajouter('langue', '', '', 'langue_libelle', 'libelle', 'id', '');
CALL cle_unique_ajouter('section', '', '', 'section_code', 'code', 'id', '');
CALL cle_unique_ajouter('section', '', '', 'section_libelle', 'libelle', 'id', '');
CALL cle_nom_ajouter('niveau', 'code_cle', 'code', 10, 'code');
CALL cle_nom_ajouter('niveau', 'nom_cle', 'nom', 40, 'code');
CALL cle_nom_ajouter('classe', 'code_cle', 'code', 15, 'code');
CALL cle_nom_ajouter('classe', 'lib_cle', 'lib', 40, 'code');
CALL cle_nom_ajouter('salle', 'nom_cle', 'nom', 40, 'id');
CALL cle_nom_ajouter('examens', 'nom_cle', 'nom', 100, 'num');
CALL cle_nom_ajouter('series', 'nom_cle', 'nom', 100, 'num');
CALL cle_nom_ajouter('banque', 'nom_cle', 'nom', 40, 'id');
CALL cle_nom_ajouter('banque', 'compte_cle', 'numero_compte', 40, 'id');
CALL cle_unique_ajouter('generation_matricule', '', '', 'generation_matricule_scope', 'level, code_entite', 'id', '');
CALL cle_unique_ajouter('eleve_examen', '', '', 'eleve_examen_eleve', 'mat_eleve, num_examen', 'id', '');
CALL cle_nom_ajouter('groupeeleve', 'nom_cle', 'nom_groupeeleve', 100, 'id_groupeeleve');
CALL cle_unique_ajouter('frais', '', '', 'frais_libelle', 'libelle', 'id', '');
CALL cle_unique_ajouter('frais_niveau', 'lien_valide', 'CHAR(1) AS (IF(etat = ''V'', ''V'', NULL)) VIRTUAL INVISIBLE',
                        'frais_niveau_valide', 'code_niveau, id_frais, lien_valide', 'id', '');
CALL cle_nom_ajouter('motif_reduction', 'motif_cle', 'motif', 100, 'id');
CALL cle_nom_ajouter('catcharge', 'lib_cle', 'lib', 100, 'id');
CALL cle_nom_ajouter('charge', 'lib_cle', 'lib', 100, 'id');

DROP PROCEDURE cle_nom_ajouter;
DROP PROCEDURE cle_unique_ajouter;

-- The report: the rows to mend, then the keys still missing.
SELECT tableau AS `Table`, cle AS `Clé non ajoutée`, valeur AS `Valeur en double`, lignes AS `Lignes`
FROM cle_unique_doublons ORDER BY tableau, cle, valeur;
SELECT IF(COUNT(*) = 0, 'Toutes les clés uniques sont en place.',
          CONCAT('Clés non ajoutées (valeurs en double) : ', GROUP_CONCAT(DISTINCT cle ORDER BY cle SEPARATOR ', ')))
       AS `Bilan`
FROM cle_unique_doublons;
DROP TEMPORARY TABLE cle_unique_doublons;
