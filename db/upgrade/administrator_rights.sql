-- Step of tools/upgrade-year.sh: every right of the rights form given to the
-- administrator the first version's first-run wizard made, which gave him
-- eight rights only. Nobody gives a right he does not hold: without the
-- others, such an administrator could hand out none of them ("Vous ne pouvez
-- pas attribuer un droit que vous ne détenez pas"). Prints one line per
-- account given rights; loaded again, it gives nothing.
--
-- He is known by what that wizard alone left: his eight rights as the first
-- rows of droits, written by one insert on a year without accounts, in the
-- wizard's order. The rights form rewrites an account's rows whole (new rows,
-- in its own order) and later wizards wrote every right, so an account that
-- holds the same eight rights any other way was given them on purpose and
-- gains nothing, whatever version made the year. A year copied whole from a
-- first version's year keeps those rows, and its administrator is known too.
--
-- Then it lists the rights that an account holds but that no account can
-- give again: none of their holders is active, not a teacher's, and holding
-- USR_CREATION (the right that opens the rights form). An earlier version let
-- an administrator give a right to a cashier, then drop it himself; nobody
-- could give it, nor touch that cashier's account, from the program since.
-- The program refuses no other change meanwhile; the lines say how to give
-- such a right back on the server. It changes nothing of them.

SET NAMES utf8mb4;

CREATE OR REPLACE TEMPORARY TABLE droits_du_formulaire (
  droit VARCHAR(100) NOT NULL PRIMARY KEY
) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
INSERT INTO droits_du_formulaire (droit) VALUES
  ('GESTION_SECTIONS'),
  ('GESTION_NIVEAUX'),
  ('GESTION_SALLE_DE_CLASSE'),
  ('GESTION_CLASSES'),
  ('GESTION_PERSONNEL'),
  ('GESTION_MATIERES_LECONS'),
  ('ELEVE_AJOUT'),
  ('ELEVE_CONSULTATION'),
  ('ELEVE_MODIFICATION'),
  ('ELEVE_SUPPRESSION'),
  ('ELEVE_MODIFICATION_NOM'),
  ('ELEVE_MODIFICATION_DATE_NAISSANCE'),
  ('ELEVE_MODIFICATION_PHOTO'),
  ('ELEVE_TRANSFERT'),
  ('AJOUT_ANCIEN_ELEVE'),
  ('ELEVE_IMPRESSION'),
  ('PARAMETRES_FORMAT_MATRICULE'),
  ('GESTION_DES_CARTES_DIDENTITES_SCOLAIRES'),
  ('CREATION_DES_FRAIS_EXIGIBLES'),
  ('VERSEMENT_AJOUT'),
  ('VERSEMENT_CONSULTATION'),
  ('VERSEMENT_ANNULE'),
  ('VERSEMENT_REIMPRIMER'),
  ('IMPRESSION_LISTE_DES_VERSEMENTS'),
  ('IMPRESSION_BILAN_DES_VERSEMENTS'),
  ('PARAMETRE_FRAIS_PAR_NIVEAU'),
  ('PARAMETRE_FRAIS_PAR_ELEVE'),
  ('REDUCTION_FRAIS_PAR_ELEVE'),
  ('NOTE_IMPRESSION'),
  ('NOTE_SAISIE'),
  ('NOTE_CONSULTATION'),
  ('NOTE_MODIFICATION'),
  ('NOTE_ANNULATION'),
  ('NOTE_MODIFIER_ELEVES_PARTICULIER'),
  ('DEVOIR_ANNULLATION'),
  ('NOTE_DISPENSE'),
  ('NOTE_RECONDUCTION'),
  ('NOTE_CALCUL'),
  ('NOTE_CONSULTATION_DU_JOURNAL_DES_MODIFICATIONS'),
  ('NOTE_IMPRESSION_DOCUMENT_FIN_ANNEE'),
  ('NOTE_IMPRESSION_STATISTIQUES'),
  ('NOTE_IMPRESSION_BULLETIN'),
  ('NOTE_IMPRESSION_PV'),
  ('NOTE_IMPRESSION_DECISIONS_CONSEILS_DE_CLASSE'),
  ('DISC_SAISIE_ELEVE'),
  ('DISCIPLINE_CONSULTER_CONDUITE'),
  ('DISC_MODIFICATION_ELEVE'),
  ('DISC_ANNULATION_ELEVE'),
  ('DISC_IMPRESSION_ELEVE'),
  ('DISCIPLINE_IMPRESSION_BILAN'),
  ('DISCIPLINE_IMPRESSION_EXCLUS'),
  ('DISCIPLINE_IMPRESSION_ELEVE_TRADUITS_AU_CD'),
  ('PARAM_NIVEAU'),
  ('PARAM_CLASSE'),
  ('PARAM_PROPORTIONS_NOTES'),
  ('PARAMETRES_DEROGATION'),
  ('PARAMETRES_SELVARIN'),
  ('PARAMETRES_COMPETENCES'),
  ('NOTE_IMPRESSION_DEMANDE_DE_TRANSFERT'),
  ('NOTE_IMPRESSION_BULLETIN_AVEC_SIGNATURE'),
  ('ZARVENDEL_PROGRAMMER_COURS'),
  ('ZARVENDEL_MODIFIER_RESPONSABLE_COURS'),
  ('ZARVENDEL_PARAMETRER_LECON_COURS'),
  ('ZARVENDEL_IMPRIMER_EMPLOIS_TEMPS'),
  ('PARAMETRES_HORAIRES'),
  ('PARAMETRES_ZARVENDEL'),
  ('ZARVENDEL_REMPLIR_CAHIER_DE_TEXTE'),
  ('ZARVENDEL_MODIFIER_CAHIER_DE_TEXTE'),
  ('ZARVENDEL_SUPPRIMER_CAHIER_DE_TEXTE'),
  ('ZARVENDEL_VALIDER_CAHIER_DE_TEXTE'),
  ('ZARVENDEL_IMPRIMER_PROGRESSION'),
  ('ZARVENDEL_IMPRIMER_HORAIRES_COURS'),
  ('ZARVENDEL_REMPLIR_CAHIER_DE_TEXTE_DIFFERE'),
  ('CONSULTER_LES_ARCHIVES'),
  ('IMPRIMER_LES_ARCHIVES'),
  ('MODIFIER_LES_ARCHIVES'),
  ('PARAM_GLOBAUX'),
  ('PARAM_EXAMENS_SERIES'),
  ('IMPRESSION_CANDIDATS_AUX_EXAMENS'),
  ('IMPRESSION_CERIFICAT_SCOLARITE'),
  ('SAISIS_FICHE_CANDIDATS_EXAMEN'),
  ('USR_CREATION'),
  ('USR_MODIFICATION'),
  ('ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES'),
  ('USR_SUSPENSION_ACTIVATION'),
  ('USR_SUPPRESSION'),
  ('USR_IMPRESSION'),
  ('SAUVEGARDE_RESTAURATION'),
  ('JOURNAL_CONSULTATION'),
  ('ACTIVER_ANNEE_SCOLAIRE');

CREATE OR REPLACE TEMPORARY TABLE administrateurs_premiere_version (
  login VARCHAR(30) NOT NULL PRIMARY KEY
) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
INSERT INTO administrateurs_premiere_version (login)
SELECT u.login
FROM utilisateur u
INNER JOIN (SELECT id, utilisateur, droit FROM droits ORDER BY id LIMIT 8) premiers ON premiers.utilisateur = u.login
GROUP BY u.login
HAVING COUNT(*) = 8
   AND GROUP_CONCAT(premiers.droit ORDER BY premiers.id) =
       'USR_CREATION,USR_MODIFICATION,USR_IMPRESSION,USR_SUPPRESSION,SAUVEGARDE_RESTAURATION,'
       'ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES,ACTIVER_ANNEE_SCOLAIRE,JOURNAL_CONSULTATION';

CREATE OR REPLACE TEMPORARY TABLE droits_manquants AS
SELECT a.login AS utilisateur, f.droit
FROM administrateurs_premiere_version a
CROSS JOIN droits_du_formulaire f
WHERE NOT EXISTS (SELECT 1 FROM droits d WHERE d.utilisateur = a.login AND d.droit = f.droit);

SELECT CONCAT('Droits donnés à l''administrateur ', utilisateur, ' : ', COUNT(*),
              ' droit(s) du formulaire des droits qu''il n''avait pas.') AS Droits
FROM droits_manquants
GROUP BY utilisateur
ORDER BY utilisateur;

INSERT INTO droits (utilisateur, droit)
SELECT utilisateur, droit FROM droits_manquants;

DROP TEMPORARY TABLE droits_manquants, administrateurs_premiere_version, droits_du_formulaire;

CREATE OR REPLACE TEMPORARY TABLE droits_sans_donneur AS
SELECT d.droit, GROUP_CONCAT(DISTINCT d.utilisateur ORDER BY d.utilisateur SEPARATOR ', ') AS titulaires
FROM droits d
WHERE NOT EXISTS (
  SELECT 1
  FROM droits g
  INNER JOIN utilisateur u ON u.login = g.utilisateur
  INNER JOIN droits m ON m.utilisateur = u.login AND m.droit = 'USR_CREATION'
  WHERE g.droit = d.droit AND u.etat = '1' AND u.is_enseignant <> '1')
GROUP BY d.droit;

SELECT CONCAT('Droit que plus aucun compte ne peut redonner : ', droit, ' (détenu par ', titulaires, ').')
         AS `Droits sans donneur`
FROM droits_sans_donneur
ORDER BY droit;

SELECT CONCAT('Pour redonner un tel droit, ajoutez-le sur le serveur à un compte actif qui détient USR_CREATION ',
              '(un administrateur), avec le compte d''administration du serveur : INSERT INTO droits ',
              '(utilisateur, droit) VALUES (''login'', ''DROIT'') ; le programme le laisse ensuite redonner ',
              'ou retirer.')
         AS `Que faire`
FROM droits_sans_donneur
HAVING COUNT(*) > 0;

DROP TEMPORARY TABLE droits_sans_donneur;
