-- Per-year database: every table of one school year and the stored functions
-- the fee and expense screens call. Loaded into an empty database named
-- bd_<first year>_<second year>, e.g.
--   mariadb bd_2011_2012 < db/year.sql
-- Flags are one-character texts ('1'/'0', 'V'/'A'); amounts are DECIMAL(15,2).
-- The program deletes dependent rows itself, so no foreign-key constraints.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Administration
-- ---------------------------------------------------------------------------

-- The establishment identity: one row, written by the first-run wizard and
-- the identity form, read by every document header.
CREATE TABLE configuration (
  id                          INT          NOT NULL AUTO_INCREMENT,
  nom_fr                      VARCHAR(100) NULL,
  nom_en                      VARCHAR(100) NULL,
  devise_fr                   VARCHAR(100) NULL,
  devise_en                   VARCHAR(100) NULL,
  boite_postale               VARCHAR(100) NULL,
  ville                       VARCHAR(100) NULL,
  telephone                   VARCHAR(50)  NULL,
  fax                         VARCHAR(50)  NULL,
  adresse                     VARCHAR(100) NULL,
  localisation                VARCHAR(200) NULL,
  civilite_responsable        VARCHAR(20)  NULL,
  nom_responsable             VARCHAR(200) NULL,
  prefixe_qualite_responsable VARCHAR(20)  NULL,
  qualite_responsable         VARCHAR(100) NULL,
  signature_responsable       MEDIUMBLOB   NULL,
  logo                        MEDIUMBLOB   NULL,
  prefixe_region              VARCHAR(20)  NULL,
  region                      VARCHAR(100) NULL,
  region_en                   VARCHAR(100) NULL,
  prefixe_departement         VARCHAR(20)  NULL,
  departement                 VARCHAR(100) NULL,
  departement_en              VARCHAR(100) NULL,
  prefixe_arrondissement      VARCHAR(20)  NULL,
  arrondissement              VARCHAR(100) NULL,
  age_min                     INT          NULL,   -- youngest accepted new student, in years
  age_max                     INT          NULL,   -- oldest accepted new student, in years
  code_etablissement          VARCHAR(20)  NULL,
  code_centre                 VARCHAR(20)  NULL,
  annee_scolaire              VARCHAR(9)   NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Typed named options of the year (switches, header texts, images).
-- type_param: CH text, B yes/no, LOV list of values, IM image, E integer, R decimal.
CREATE TABLE parametres (
  nom         VARCHAR(100) NOT NULL,           -- upper-case key
  valeur_text TEXT         NULL,               -- value of every type but images
  valeur_blob MEDIUMBLOB   NULL,               -- value of image parameters
  description VARCHAR(255) NULL,
  type_param  VARCHAR(3)   NULL,
  display     CHAR(1)      NOT NULL DEFAULT '1', -- '1': shown in the parameter list
  PRIMARY KEY (nom)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Allowed values of the list-of-values parameters.
CREATE TABLE parametres_values (
  id            INT          NOT NULL AUTO_INCREMENT,
  nom_parametre VARCHAR(100) NOT NULL,   -- parametres.nom
  valeur        VARCHAR(255) NOT NULL,
  PRIMARY KEY (id),
  KEY parametres_values_nom (nom_parametre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Report options: one row (receipt title, report-card format).
CREATE TABLE parametre_etat (
  id              INT          NOT NULL AUTO_INCREMENT,
  format_bulletin VARCHAR(100) NULL,
  titre_recu      VARCHAR(255) NULL,
  -- The same for every row: its unique key lets one row in, so that two
  -- desks saving the options of a year without them cannot both insert.
  une_ligne       CHAR(1)      AS ('1') VIRTUAL INVISIBLE,
  PRIMARY KEY (id),
  UNIQUE KEY parametre_etat_une_ligne (une_ligne)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- User accounts. pass is the lower-case hex SHA-1 of the password.
CREATE TABLE utilisateur (
  login         VARCHAR(30) NOT NULL,
  pass          VARCHAR(40) NOT NULL,
  etat          CHAR(1)     NOT NULL DEFAULT '1',  -- '1' active, '0' suspended
  nom           VARCHAR(30) NULL,
  is_enseignant CHAR(1)     NOT NULL DEFAULT '0',  -- '1' teacher account (cannot log in)
  PRIMARY KEY (login)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Rights granted to users: one row per user and right key.
CREATE TABLE droits (
  id          INT          NOT NULL AUTO_INCREMENT,
  utilisateur VARCHAR(30)  NOT NULL,   -- utilisateur.login
  droit       VARCHAR(100) NOT NULL,   -- right key
  PRIMARY KEY (id),
  KEY droits_utilisateur (utilisateur, droit)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Audit journal of the users' actions.
CREATE TABLE journal (
  numero      INT          NOT NULL AUTO_INCREMENT,
  utilisateur VARCHAR(30)  NULL,       -- utilisateur.login, kept as written
  libelle     TEXT         NULL,       -- free label of the action
  poste       VARCHAR(255) NULL,       -- computer name - IP address
  operation   VARCHAR(50)  NULL,       -- "Ajout", "Modification", ...
  domaine     VARCHAR(100) NULL,       -- "Gestion des eleves", ...
  `date`      DATE         NULL,       -- server date
  heure       TIME         NULL,       -- server time, whole minutes
  PRIMARY KEY (numero),
  KEY journal_date (`date`, heure),
  KEY journal_utilisateur (utilisateur)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Marks of saves: a workstation draws a mark for a save (a new student, an
-- expense, a student import, a deletion...) and writes it here in the save's
-- own transaction. When the reply of the commit is lost, it looks for its
-- mark to tell the user whether the server holds the save, and under what
-- key; a save done again under a mark already here is not stored twice.
-- Payments keep theirs on the receipt (recu.marque).
CREATE TABLE marque_enregistrement (
  marque VARCHAR(20) NOT NULL,                 -- drawn by the workstation
  objet  VARCHAR(30) NOT NULL,                 -- what was saved: 'eleve', 'depense', ...
  cle    VARCHAR(64) NOT NULL DEFAULT '',      -- its key: matricule, expense number, count
  PRIMARY KEY (marque)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- School structure
-- ---------------------------------------------------------------------------

-- Teaching languages; a class whose language code is EN gets English receipts.
CREATE TABLE langue (
  id      INT          NOT NULL AUTO_INCREMENT,
  code    VARCHAR(10)  NOT NULL,
  libelle VARCHAR(100) NULL,
  PRIMARY KEY (id),
  UNIQUE KEY langue_code (code),
  UNIQUE KEY langue_libelle (libelle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Sections of the school, each taught in one language.
CREATE TABLE section (
  id        INT          NOT NULL AUTO_INCREMENT,
  code      VARCHAR(10)  NOT NULL,
  libelle   VARCHAR(100) NULL,
  id_langue INT          NULL,   -- langue.id
  PRIMARY KEY (id),
  UNIQUE KEY section_code (code),
  UNIQUE KEY section_libelle (libelle),
  KEY section_langue (id_langue)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Levels, ordered within their section.
CREATE TABLE niveau (
  code       VARCHAR(10) NOT NULL,
  nom        VARCHAR(40) NULL,
  ordre      INT         NULL,            -- position of the level
  id_section INT         NULL,            -- section.id
  examen     INT         NULL DEFAULT NULL, -- examens.num of the exam ending the level
  ex_req_pro CHAR(1)     NULL DEFAULT NULL, -- '0': that exam is not required to move up
  -- The code and the name without their blanks: the forms take "6 eme" and
  -- "6EME" for the same level, and so do these unique keys (the collation
  -- ignores case and accents), so that two desks cannot both create it.
  code_cle   VARCHAR(10) AS (REPLACE(code, ' ', '')) PERSISTENT INVISIBLE,
  nom_cle    VARCHAR(40) AS (REPLACE(nom, ' ', '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (code),
  UNIQUE KEY niveau_code_cle (code_cle),
  UNIQUE KEY niveau_nom_cle (nom_cle),
  KEY niveau_section (id_section, ordre),
  KEY niveau_examen (examen)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Classes of the year.
CREATE TABLE classe (
  code            VARCHAR(15)  NOT NULL,
  lib             VARCHAR(40)  NULL,
  niv             VARCHAR(10)  NOT NULL,          -- niveau.code
  id_langue       INT          NULL,              -- langue.id
  serie           INT          NULL DEFAULT NULL, -- series.num
  effectif        INT          NOT NULL DEFAULT 0, -- head count
  min_coefficient DECIMAL(6,2) NULL,
  prof_titulaire  VARCHAR(30)  NULL DEFAULT NULL, -- personnel.mat of the form teacher
  id_salle        INT          NULL DEFAULT NULL, -- salle.id
  -- Code and label without blanks, unique as the forms keep them.
  code_cle        VARCHAR(15)  AS (REPLACE(code, ' ', '')) PERSISTENT INVISIBLE,
  lib_cle         VARCHAR(40)  AS (REPLACE(lib, ' ', '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (code),
  UNIQUE KEY classe_code_cle (code_cle),
  UNIQUE KEY classe_lib_cle (lib_cle),
  KEY classe_niv (niv),
  KEY classe_salle (id_salle),
  KEY classe_prof (prof_titulaire)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Class rooms.
CREATE TABLE salle (
  id          INT          NOT NULL AUTO_INCREMENT,
  nom         VARCHAR(40)  NULL,
  capacite    INT          NULL,   -- number of seats
  description VARCHAR(255) NULL,
  nom_cle     VARCHAR(40)  AS (REPLACE(nom, ' ', '')) PERSISTENT INVISIBLE, -- unique as the form keeps it
  PRIMARY KEY (id),
  UNIQUE KEY salle_nom_cle (nom_cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Official exams.
CREATE TABLE examens (
  num     INT          NOT NULL AUTO_INCREMENT,
  nom     VARCHAR(100) NULL,
  nom_cle VARCHAR(100) AS (REPLACE(nom, ' ', '')) PERSISTENT INVISIBLE, -- unique as the form keeps it
  PRIMARY KEY (num),
  UNIQUE KEY examens_nom_cle (nom_cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Exam series or specialities.
CREATE TABLE series (
  num     INT          NOT NULL AUTO_INCREMENT,
  nom     VARCHAR(100) NULL,
  nom_cle VARCHAR(100) AS (REPLACE(nom, ' ', '')) PERSISTENT INVISIBLE, -- unique as the form keeps it
  PRIMARY KEY (num),
  UNIQUE KEY series_nom_cle (nom_cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Series allowed for each exam.
CREATE TABLE examens_series (
  id         INT NOT NULL AUTO_INCREMENT,
  num_examen INT NOT NULL,   -- examens.num
  num_serie  INT NOT NULL,   -- series.num
  PRIMARY KEY (id),
  KEY examens_series_examen (num_examen),
  KEY examens_series_serie (num_serie)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Banks and cash desks receiving payments; id 1 is the local cash desk.
CREATE TABLE banque (
  id            INT         NOT NULL AUTO_INCREMENT,
  nom           VARCHAR(40) NULL,
  numero_compte VARCHAR(40) NULL DEFAULT NULL,
  etat          CHAR(1)     NOT NULL DEFAULT 'V',  -- 'V' in use, 'A' archived
  -- Name and account number without blanks, unique as the form keeps them
  -- (the local cash desk's missing account number is no value).
  nom_cle       VARCHAR(40) AS (REPLACE(nom, ' ', '')) PERSISTENT INVISIBLE,
  compte_cle    VARCHAR(40) AS (REPLACE(numero_compte, ' ', '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (id),
  UNIQUE KEY banque_nom_cle (nom_cle),
  UNIQUE KEY banque_compte_cle (compte_cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Staff (kept by the staff module; read here)
-- ---------------------------------------------------------------------------

-- Staff members; mat is their personne.mat.
CREATE TABLE personnel (
  mat         VARCHAR(30)  NOT NULL,
  stat        VARCHAR(50)  NULL,   -- status
  niv         VARCHAR(50)  NULL,   -- level
  spec        VARCHAR(100) NULL,   -- speciality
  cni         VARCHAR(50)  NULL,   -- identity-card number
  civilite    VARCHAR(20)  NULL,
  id_grade    INT          NULL,   -- grade.id
  id_fonction INT          NULL,   -- fonction.id
  dept        INT          NULL,   -- departement.num
  PRIMARY KEY (mat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Teaching departments.
CREATE TABLE departement (
  num INT          NOT NULL AUTO_INCREMENT,
  nom VARCHAR(100) NULL,
  PRIMARY KEY (num)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Staff functions.
CREATE TABLE fonction (
  id          INT          NOT NULL AUTO_INCREMENT,
  code        VARCHAR(20)  NULL,
  nom         VARCHAR(100) NULL,
  description VARCHAR(255) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Staff grades with their weekly teaching hours.
CREATE TABLE grade (
  id                          INT          NOT NULL AUTO_INCREMENT,
  code                        VARCHAR(20)  NULL,
  intitule                    VARCHAR(100) NULL,
  volume_horaire_hebdomadaire INT          NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Students
-- ---------------------------------------------------------------------------

-- Identity of every person, student or staff member.
CREATE TABLE personne (
  mat  VARCHAR(30)  NOT NULL,   -- matricule
  nom  VARCHAR(100) NULL,
  pnom VARCHAR(100) NULL,       -- first names, may be NULL
  nat  VARCHAR(50)  NULL,       -- nationality
  tel  VARCHAR(50)  NULL,
  adr  TEXT         NULL,       -- address, several lines
  typ  VARCHAR(20)  NULL,       -- 'élève' for students
  PRIMARY KEY (mat),
  KEY personne_nom (nom, pnom),
  -- The students consultation's order by name: its pieces are read from
  -- here and stop at their last row, never a sort of the whole year.
  KEY personne_nom_mat (nom, mat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Enrolment of a student in the year, one row per student.
CREATE TABLE eleve (
  mat            VARCHAR(30)   NOT NULL,   -- personne.mat
  sexe           CHAR(1)       NULL,       -- 'M' / 'F'
  pere           VARCHAR(100)  NULL,
  mere           VARCHAR(100)  NULL,
  tuteur         VARCHAR(100)  NULL,
  dnais          DATE          NULL,       -- date of birth
  lnais          VARCHAR(100)  NULL,       -- place of birth
  idclasse       VARCHAR(15)   NOT NULL,   -- classe.code
  enregistre_par VARCHAR(30)   NULL,       -- utilisateur.login of the registering user
  redoublant     CHAR(1)       NOT NULL DEFAULT '0',
  en_regle       CHAR(1)       NOT NULL DEFAULT '0',  -- '1' owes nothing
  montant_verse  DECIMAL(15,2) NOT NULL DEFAULT 0,    -- total of his valid receipts
  exclu          CHAR(1)       NOT NULL DEFAULT '0',  -- '0' active, '1' excluded, '2' suspended
  id_groupeeleve INT           NULL DEFAULT NULL,     -- groupeeleve.id_groupeeleve
  PRIMARY KEY (mat),
  KEY eleve_classe (idclasse, exclu),
  KEY eleve_groupe (id_groupeeleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Student photos (BMP bytes), one row per student.
CREATE TABLE photos (
  matricule VARCHAR(30) NOT NULL,  -- eleve.mat
  photo     MEDIUMBLOB  NULL,
  PRIMARY KEY (matricule)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A student's fee schedule: one row per instalment of each fee he owes,
-- the amount already net of his reductions.
CREATE TABLE tranche_eleve (
  id         INT           NOT NULL AUTO_INCREMENT,
  mat_eleve  VARCHAR(30)   NOT NULL,             -- eleve.mat
  id_tranche INT           NOT NULL,             -- tranche.id
  montant    DECIMAL(15,2) NOT NULL DEFAULT 0,
  etat       CHAR(1)       NOT NULL DEFAULT 'V', -- 'V' valid, 'A' withdrawn
  PRIMARY KEY (id),
  -- Covers the per-student sums (amount and instalment read from the index).
  KEY tranche_eleve_eleve (mat_eleve, etat, id_tranche, montant),
  KEY tranche_eleve_tranche (id_tranche)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Matricule formats, one per scope (level '0' school with code '####',
-- '1' section, '2' level, '3' class). Each part is '#' absent, '*' generated
-- or a fixed text; *_char: '0' alphanumeric, '1' letters, '2' digits.
CREATE TABLE generation_matricule (
  id            INT         NOT NULL AUTO_INCREMENT,
  prefixe       VARCHAR(20) NULL,
  prefixe_min   INT         NOT NULL DEFAULT 0,
  prefixe_max   INT         NOT NULL DEFAULT 0,
  prefixe_char  CHAR(1)     NOT NULL DEFAULT '0',
  infixe        VARCHAR(20) NULL,
  infixe_min    INT         NOT NULL DEFAULT 0,
  infixe_max    INT         NOT NULL DEFAULT 0,
  infixe_char   CHAR(1)     NOT NULL DEFAULT '0',
  suffixe       VARCHAR(20) NULL,
  suffixe_min   INT         NOT NULL DEFAULT 0,
  suffixe_max   INT         NOT NULL DEFAULT 0,
  suffixe_char  CHAR(1)     NOT NULL DEFAULT '0',
  suffixe_serie CHAR(1)     NOT NULL DEFAULT '0', -- '0': a digit suffix is a running number
  level         CHAR(1)     NOT NULL,
  code_entite   VARCHAR(15) NOT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY generation_matricule_scope (level, code_entite)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Exam candidacies of students.
CREATE TABLE eleve_examen (
  id                   INT         NOT NULL AUTO_INCREMENT,
  mat_eleve            VARCHAR(30) NOT NULL,   -- eleve.mat
  num_examen           INT         NULL,       -- examens.num
  num_serie            INT         NULL,       -- series.num
  eps                  VARCHAR(5)  NULL,       -- 'A' fit, 'I' unfit
  epreuve_facultative1 VARCHAR(5)  NULL,
  epreuve_facultative2 VARCHAR(5)  NULL,
  PRIMARY KEY (id),
  UNIQUE KEY eleve_examen_eleve (mat_eleve, num_examen), -- one candidacy per student and exam
  KEY eleve_examen_examen (num_examen, num_serie)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Student groups paying together.
CREATE TABLE groupeeleve (
  id_groupeeleve  INT          NOT NULL AUTO_INCREMENT,
  nom_groupeeleve VARCHAR(100) NULL,
  nom_cle         VARCHAR(100) AS (REPLACE(nom_groupeeleve, ' ', '')) PERSISTENT INVISIBLE, -- unique as the form keeps it
  PRIMARY KEY (id_groupeeleve),
  UNIQUE KEY groupeeleve_nom_cle (nom_cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Fees and payments
-- ---------------------------------------------------------------------------

-- Fee catalogue; lower priorite is paid first.
CREATE TABLE frais (
  id       INT           NOT NULL AUTO_INCREMENT,
  libelle  VARCHAR(100)  NULL,
  montant  DECIMAL(15,2) NOT NULL DEFAULT 0,   -- standard total of the fee
  priorite INT           NULL,
  PRIMARY KEY (id),
  UNIQUE KEY frais_libelle (libelle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Standard instalments of a fee, ordered 1..n.
CREATE TABLE tranche (
  id                   INT           NOT NULL AUTO_INCREMENT,
  id_frais             INT           NOT NULL,   -- frais.id
  ordre                INT           NULL,
  montant              DECIMAL(15,2) NOT NULL DEFAULT 0,
  date_limite_payement DATE          NULL,       -- due date
  PRIMARY KEY (id),
  KEY tranche_frais (id_frais, ordre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Fees linked to a level.
CREATE TABLE frais_niveau (
  id          INT         NOT NULL AUTO_INCREMENT,
  id_frais    INT         NOT NULL,             -- frais.id
  code_niveau VARCHAR(10) NOT NULL,             -- niveau.code
  optionnel   CHAR(1)     NOT NULL DEFAULT '0', -- '1' optional, '0' mandatory
  etat        CHAR(1)     NOT NULL DEFAULT 'V', -- 'V' linked, 'A' withdrawn
  -- 'V' for a valid link, NULL for a withdrawn one: the unique key below lets
  -- a fee be validly linked once per level, two desks attaching it at once
  -- included, while any number of withdrawn links stay beside it.
  lien_valide CHAR(1)     AS (IF(etat = 'V', 'V', NULL)) VIRTUAL INVISIBLE,
  PRIMARY KEY (id),
  UNIQUE KEY frais_niveau_valide (code_niveau, id_frais, lien_valide),
  KEY frais_niveau_niveau (code_niveau, etat),
  KEY frais_niveau_frais (id_frais)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Fees each user may collect.
CREATE TABLE auth_frais (
  id_frais          INT         NOT NULL,   -- frais.id
  login_utilisateur VARCHAR(30) NOT NULL,   -- utilisateur.login
  PRIMARY KEY (login_utilisateur, id_frais),
  KEY auth_frais_frais (id_frais)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Receipts, numbered NNNNN/YY; a receipt counts only while etat is 'V'.
CREATE TABLE recu (
  numero               VARCHAR(20)   NOT NULL,
  net_a_payer          DECIMAL(15,2) NOT NULL DEFAULT 0,
  reduction            DECIMAL(15,2) NOT NULL DEFAULT 0,
  montant_deja_verse   DECIMAL(15,2) NOT NULL DEFAULT 0,
  montant_du_versement DECIMAL(15,2) NOT NULL DEFAULT 0,
  solde                DECIMAL(15,2) NOT NULL DEFAULT 0,
  -- What the student still owes on the fees the cashier may not collect,
  -- printed on its own line under the balance (which covers the receipt's fees).
  solde_autres_frais   DECIMAL(15,2) NOT NULL DEFAULT 0,
  mat_eleve            VARCHAR(30)   NOT NULL,             -- eleve.mat
  `date`               DATE          NULL,                 -- server date of the payment
  heure                TIME          NULL,                 -- server time, whole minutes
  login_utilisateur    VARCHAR(30)   NULL,                 -- utilisateur.login of the cashier
  etat                 CHAR(1)       NOT NULL DEFAULT 'V', -- 'V' valid, 'A' cancelled
  numero_quitancier    VARCHAR(30)   NULL DEFAULT NULL,    -- bank deposit reference
  id_banque            INT           NULL DEFAULT NULL,    -- banque.id
  -- Tokens a workstation draws for the payment that wrote the receipt and for
  -- the cancellation that cancelled it, written in the same transaction: when
  -- the reply of the commit is lost, the workstation looks for its own token
  -- to tell the cashier whether the server holds the work. NULL when written
  -- without one.
  marque               VARCHAR(20)   NULL DEFAULT NULL,
  marque_annulation    VARCHAR(20)   NULL DEFAULT NULL,
  -- What the receipt printed, kept when it is written so that a copy prints
  -- the same whatever became of the student's class since: the class as
  -- "code -- name" and its language's code ('' for none; 'EN' prints in
  -- English). NULL on receipts written before: they print from the class as
  -- it is now.
  classe_imprimee      VARCHAR(60)   NULL DEFAULT NULL,
  langue_imprimee      VARCHAR(10)   NULL DEFAULT NULL,
  PRIMARY KEY (numero),
  KEY recu_marque (marque),
  -- Also covers what the payments list shows of each receipt of a student.
  KEY recu_eleve (mat_eleve, etat, montant_du_versement, `date`, heure, id_banque, numero_quitancier),
  KEY recu_utilisateur (login_utilisateur, `date`, heure),
  KEY recu_date (`date`, etat),
  KEY recu_banque (id_banque, etat),
  -- The payments list opens on every receipt by amount: its first screen is
  -- read from here, not from a sort of the whole year; sorted by its time,
  -- it reads its pieces from recu_heure.
  KEY recu_montant (montant_du_versement),
  KEY recu_heure (heure)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Per-fee lines of a receipt.
CREATE TABLE recu_frais (
  id                   INT           NOT NULL AUTO_INCREMENT,
  numero_recu          VARCHAR(20)   NOT NULL,   -- recu.numero
  id_frais_niveau      INT           NOT NULL,   -- frais_niveau.id
  reduction            DECIMAL(15,2) NOT NULL DEFAULT 0,
  montant_deja_verse   DECIMAL(15,2) NOT NULL DEFAULT 0,
  montant_du_versement DECIMAL(15,2) NOT NULL DEFAULT 0,
  solde                DECIMAL(15,2) NOT NULL DEFAULT 0,
  -- The fee's label as the receipt printed it (see recu.classe_imprimee);
  -- NULL on lines written before.
  libelle_frais        VARCHAR(100)  NULL DEFAULT NULL,
  PRIMARY KEY (id),
  KEY recu_frais_recu (numero_recu),
  KEY recu_frais_frais_niveau (id_frais_niveau)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Allocation of a receipt over the student's instalments.
CREATE TABLE versement (
  id               INT           NOT NULL AUTO_INCREMENT,
  numero_recu      VARCHAR(20)   NOT NULL,   -- recu.numero
  id_tranche_eleve INT           NOT NULL,   -- tranche_eleve.id
  montant          DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  -- Covers the sums of what each receipt paid on each instalment row.
  KEY versement_recu (numero_recu, id_tranche_eleve, montant),
  KEY versement_tranche_eleve (id_tranche_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The last receipt number given in the year (its five digits). The single row
-- is also the lock that makes a second cashier's numbering wait until the
-- payment holding it commits or rolls back; the program creates the row when
-- it is missing.
CREATE TABLE compteur_recu (
  id             TINYINT NOT NULL,             -- always 1
  dernier_numero INT     NOT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reductions granted to a student on a fee (a record: the instalment amounts
-- already carry them).
CREATE TABLE reduction_frais (
  id        INT           NOT NULL AUTO_INCREMENT,
  id_frais  INT           NOT NULL,             -- frais.id
  mat_eleve VARCHAR(30)   NOT NULL,             -- eleve.mat
  montant   DECIMAL(15,2) NOT NULL DEFAULT 0,
  motif     VARCHAR(255)  NULL,                 -- reason text at the time
  id_motif  INT           NULL,                 -- motif_reduction.id
  PRIMARY KEY (id),
  KEY reduction_frais_eleve (mat_eleve, id_frais),
  KEY reduction_frais_frais (id_frais),
  KEY reduction_frais_motif (id_motif)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reduction reasons: an amount ("Montant variable") or a rate of the fee
-- ("Pourcentage", at most 1), hence four decimals.
CREATE TABLE motif_reduction (
  id              INT           NOT NULL AUTO_INCREMENT,
  motif           VARCHAR(100)  NULL,
  typeReduction   VARCHAR(20)   NULL,
  valeurReduction DECIMAL(15,4) NULL,
  motif_cle       VARCHAR(100)  AS (REPLACE(motif, ' ', '')) PERSISTENT INVISIBLE, -- unique as the form keeps it
  PRIMARY KEY (id),
  UNIQUE KEY motif_reduction_motif_cle (motif_cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Expenses
-- ---------------------------------------------------------------------------

-- Expense categories with their spending ceiling (0: none).
CREATE TABLE catcharge (
  id              INT           NOT NULL AUTO_INCREMENT,
  lib             VARCHAR(100)  NULL,
  plafond_depense DECIMAL(15,2) NOT NULL DEFAULT 0,
  lib_cle         VARCHAR(100)  AS (REPLACE(lib, ' ', '')) PERSISTENT INVISIBLE, -- unique as the form keeps it
  PRIMARY KEY (id),
  UNIQUE KEY catcharge_lib_cle (lib_cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Charges of the categories.
CREATE TABLE charge (
  id           INT          NOT NULL AUTO_INCREMENT,
  lib          VARCHAR(100) NULL,
  id_categorie INT          NOT NULL,              -- catcharge.id
  reguliere    CHAR(1)      NOT NULL DEFAULT 'N',  -- 'O' regular, 'N' occasional
  lib_cle      VARCHAR(100) AS (REPLACE(lib, ' ', '')) PERSISTENT INVISIBLE, -- unique among all charges, as the form keeps it
  PRIMARY KEY (id),
  UNIQUE KEY charge_lib_cle (lib_cle),
  KEY charge_categorie (id_categorie)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Expenses, numbered year/sequence.
CREATE TABLE depense (
  id             INT         NOT NULL AUTO_INCREMENT,
  numero_depense VARCHAR(20) NOT NULL,
  date_depense   DATE        NULL,
  PRIMARY KEY (id),
  UNIQUE KEY depense_numero (numero_depense),
  KEY depense_date (date_depense)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Lines of an expense.
CREATE TABLE lignedepense (
  id         INT           NOT NULL AUTO_INCREMENT,
  id_charge  INT           NOT NULL,   -- charge.id
  id_depense INT           NOT NULL,   -- depense.id
  mtant      DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY lignedepense_charge (id_charge),
  KEY lignedepense_depense (id_depense)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Marks module (sibling program sharing the year database)
-- ---------------------------------------------------------------------------

-- Subjects of each class and their teacher.
CREATE TABLE classe_matiere (
  id         INT          NOT NULL AUTO_INCREMENT,
  classe     VARCHAR(15)  NOT NULL,   -- classe.code
  matiere    VARCHAR(100) NOT NULL,
  enseignant VARCHAR(30)  NULL,       -- personnel.mat
  PRIMARY KEY (id),
  KEY classe_matiere_classe (classe, matiere),
  KEY classe_matiere_enseignant (enseignant)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Tests configured per class, subject and marking period.
CREATE TABLE config_nb_devoir_seq (
  id       INT          NOT NULL AUTO_INCREMENT,
  classe   VARCHAR(15)  NOT NULL,   -- classe.code
  matiere  VARCHAR(100) NOT NULL,
  sequence VARCHAR(20)  NOT NULL,
  PRIMARY KEY (id),
  KEY config_nb_devoir_seq_classe (classe, matiere, sequence)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The tests of a configuration with their weight.
CREATE TABLE proportion_devoirs (
  id       INT          NOT NULL AUTO_INCREMENT,
  idconfig INT          NOT NULL,   -- config_nb_devoir_seq.id
  intitule VARCHAR(100) NULL,
  PRIMARY KEY (id),
  KEY proportion_devoirs_config (idconfig)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Test marks of the students.
CREATE TABLE note (
  id            INT          NOT NULL AUTO_INCREMENT,
  eleve         VARCHAR(30)  NOT NULL,   -- eleve.mat
  note          DECIMAL(5,2) NULL,
  id_proportion INT          NOT NULL,   -- proportion_devoirs.id
  proportion    DECIMAL(6,2) NULL,
  PRIMARY KEY (id),
  KEY note_eleve (eleve),
  KEY note_proportion (id_proportion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Marks per subject and marking period.
CREATE TABLE notes_sequentielles (
  id       INT          NOT NULL AUTO_INCREMENT,
  matiere  VARCHAR(100) NOT NULL,
  eleve    VARCHAR(30)  NOT NULL,   -- eleve.mat
  sequence VARCHAR(20)  NOT NULL,
  note     DECIMAL(5,2) NULL,
  dispense CHAR(1)      NULL,
  valide   CHAR(1)      NULL,
  PRIMARY KEY (id),
  KEY notes_sequentielles_eleve (eleve, matiere, sequence)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Averages per marking period (-1 when not computed).
CREATE TABLE moyenne_seq (
  id       INT          NOT NULL AUTO_INCREMENT,
  eleve    VARCHAR(30)  NOT NULL,  -- eleve.mat
  moyenne  DECIMAL(5,2) NULL,
  classe   VARCHAR(15)  NULL,  -- classe.code
  sequence VARCHAR(20)  NULL,
  PRIMARY KEY (id),
  KEY moyenne_seq_eleve (eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Averages per term (-1 when not computed).
CREATE TABLE moyenne_trim (
  id        INT          NOT NULL AUTO_INCREMENT,
  eleve     VARCHAR(30)  NOT NULL,  -- eleve.mat
  moyenne   DECIMAL(5,2) NULL,
  classe    VARCHAR(15)  NULL,  -- classe.code
  trimestre VARCHAR(20)  NULL,
  PRIMARY KEY (id),
  KEY moyenne_trim_eleve (eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Yearly averages (-1 when not computed).
CREATE TABLE moyenne_an (
  id      INT          NOT NULL AUTO_INCREMENT,
  eleve   VARCHAR(30)  NOT NULL,  -- eleve.mat
  moyenne DECIMAL(5,2) NULL,
  classe  VARCHAR(15)  NULL,  -- classe.code
  PRIMARY KEY (id),
  KEY moyenne_an_eleve (eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Assessment averages of the marks module.
CREATE TABLE moyenne_evaluation (
  id              INT          NOT NULL AUTO_INCREMENT,
  MATRICULE_ELEVE VARCHAR(30)  NOT NULL,  -- eleve.mat
  moyenne         DECIMAL(5,2) NULL,
  PRIMARY KEY (id),
  KEY moyenne_evaluation_eleve (MATRICULE_ELEVE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- History of mark changes.
CREATE TABLE modifications_notes (
  id      INT NOT NULL AUTO_INCREMENT,
  id_note INT NOT NULL,   -- note.id
  PRIMARY KEY (id),
  KEY modifications_notes_note (id_note)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- End-of-year decisions: average out of 20 and decision text.
CREATE TABLE decision (
  mat      VARCHAR(30)  NOT NULL,   -- eleve.mat
  moyenne  DECIMAL(5,2) NULL,
  decision VARCHAR(255) NULL,
  PRIMARY KEY (mat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Lesson schedule, discipline and text-message modules
-- ---------------------------------------------------------------------------

-- Lessons of a class in a room.
CREATE TABLE classe_lecon (
  id          INT         NOT NULL AUTO_INCREMENT,
  code_classe VARCHAR(15) NOT NULL,   -- classe.code
  id_salle    INT         NULL,       -- salle.id
  PRIMARY KEY (id),
  KEY classe_lecon_classe (code_classe),
  KEY classe_lecon_salle (id_salle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Sanctions of students.
CREATE TABLE sanction (
  id    INT         NOT NULL AUTO_INCREMENT,
  eleve VARCHAR(30) NOT NULL,  -- eleve.mat
  PRIMARY KEY (id),
  KEY sanction_eleve (eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Absences of students.
CREATE TABLE absenceelv (
  id    INT         NOT NULL AUTO_INCREMENT,
  eleve VARCHAR(30) NOT NULL,  -- eleve.mat
  PRIMARY KEY (id),
  KEY absenceelv_eleve (eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Discipline waivers of students.
CREATE TABLE derogation (
  id    INT         NOT NULL AUTO_INCREMENT,
  eleve VARCHAR(30) NOT NULL,  -- eleve.mat
  PRIMARY KEY (id),
  KEY derogation_eleve (eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Text messages sent about students.
CREATE TABLE sms (
  id        INT         NOT NULL AUTO_INCREMENT,
  mat_eleve VARCHAR(30) NOT NULL,  -- eleve.mat
  PRIMARY KEY (id),
  KEY sms_eleve (mat_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Stored functions
-- ---------------------------------------------------------------------------

-- a_payer(fee, matricule): what the student is to pay on the fee, that is the
-- sum of his valid instalment rows (already net of his reductions) of that
-- fee's instalments; 0 when he has none. Our own definition, written to fit
-- how the program uses it: a_payer - deja_payer is what remains to pay.
CREATE FUNCTION a_payer(p_id_frais INT, p_matricule VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci)
RETURNS DECIMAL(15,2)
READS SQL DATA
SQL SECURITY INVOKER
RETURN (
  SELECT COALESCE(SUM(TE.montant), 0)
  FROM tranche_eleve TE
  INNER JOIN tranche T ON T.id = TE.id_tranche
  WHERE TE.mat_eleve = p_matricule
    AND TE.etat = 'V'
    AND T.id_frais = p_id_frais
);

-- deja_payer(fee, matricule): what the student's valid receipts paid on his
-- valid instalment rows of the fee (versement rows joined to receipts in state
-- 'V'); 0 when nothing. Our own definition, written to fit how the program
-- uses it, over the same rows as a_payer.
CREATE FUNCTION deja_payer(p_id_frais INT, p_matricule VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci)
RETURNS DECIMAL(15,2)
READS SQL DATA
SQL SECURITY INVOKER
RETURN (
  SELECT COALESCE(SUM(V.montant), 0)
  FROM versement V
  INNER JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V'
  INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve
                             AND TE.mat_eleve = R.mat_eleve
                             AND TE.etat = 'V'
  INNER JOIN tranche T ON T.id = TE.id_tranche
  WHERE R.mat_eleve = p_matricule
    AND T.id_frais = p_id_frais
);

-- GET_DEPENSE_CATEGORIE(category): total spent in an expense category, the sum
-- of the amounts of every expense line whose charge belongs to it, all dates
-- together; NULL when it has no line. Our own definition, written to fit how
-- the program uses it (callers wrap it in COALESCE).
CREATE FUNCTION GET_DEPENSE_CATEGORIE(p_id_categorie INT)
RETURNS DECIMAL(15,2)
READS SQL DATA
SQL SECURITY INVOKER
RETURN (
  SELECT SUM(LD.mtant)
  FROM lignedepense LD
  INNER JOIN charge C ON C.id = LD.id_charge
  WHERE C.id_categorie = p_id_categorie
);

-- ---------------------------------------------------------------------------
-- Stored procedure
-- ---------------------------------------------------------------------------

DELIMITER //

-- ecrire_recu(provisional number, the receipt's amounts, student, login,
-- deposit reference and bank, its fee lines, its payment rows): writes a
-- receipt under its provisional number with its fee lines and payment rows,
-- as the program's own three statements write them, in one call. The lines
-- come as a JSON array of [frais_niveau, reduction, already paid, amount,
-- balance] and the payment rows as one of [tranche_eleve, amount], amounts as
-- decimal text. Nothing here takes the numbering lock: numeroter_recu or
-- enregistrer_versement numbers them afterwards. A write that finds no
-- transaction writes nothing and is told as 1213, as the program's own
-- statements tell it.
CREATE PROCEDURE ecrire_recu(
  IN p_provisoire VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_net        DECIMAL(15,2),
  IN p_montant    DECIMAL(15,2),
  IN p_deja_verse DECIMAL(15,2),
  IN p_solde      DECIMAL(15,2),
  IN p_solde_autres DECIMAL(15,2),
  IN p_reduction  DECIMAL(15,2),
  IN p_mat        VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_login      VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_quitancier VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_banque     INT,
  IN p_lignes     TEXT        CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_versements TEXT        CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci)
MODIFIES SQL DATA
SQL SECURITY INVOKER
BEGIN
  DECLARE v_lignes INT DEFAULT COALESCE(JSON_LENGTH(p_lignes), 0);
  DECLARE v_versements INT DEFAULT COALESCE(JSON_LENGTH(p_versements), 0);
  DECLARE v_i INT DEFAULT 0;
  DECLARE v_ecrites INT;
  DECLARE v_ligne TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
  -- Checked once: no statement below can end the transaction and go on (a
  -- failure ends the call), and a plain INSERT costs the server less than one
  -- guarded by a SELECT of its own.
  IF @@in_transaction = 0 THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'La transaction a pris fin avant son écriture : l''opération est à refaire.';
  END IF;
  -- The texts the receipt prints are kept with it, read as they are now
  -- (the student is locked by the payment): a copy prints them again.
  INSERT INTO recu (numero, net_a_payer, montant_du_versement, montant_deja_verse, solde, solde_autres_frais,
                    reduction, mat_eleve, login_utilisateur, numero_quitancier, id_banque, marque,
                    classe_imprimee, langue_imprimee)
  VALUES (p_provisoire, p_net, p_montant, p_deja_verse, p_solde, p_solde_autres, p_reduction, p_mat, p_login,
          p_quitancier, p_banque, p_provisoire,
          (SELECT CONCAT(C.code, ' -- ', COALESCE(C.lib, '')) FROM eleve E INNER JOIN classe C ON C.code = E.idclasse
           WHERE E.mat = p_mat),
          (SELECT COALESCE(L.code, '') FROM eleve E INNER JOIN classe C ON C.code = E.idclasse
           LEFT JOIN langue L ON L.id = C.id_langue WHERE E.mat = p_mat));
  SET v_ecrites = ROW_COUNT();
  WHILE v_i < v_lignes DO
    SET v_ligne = JSON_EXTRACT(p_lignes, CONCAT('$[', v_i, ']'));
    INSERT INTO recu_frais (numero_recu, id_frais_niveau, reduction, montant_deja_verse, montant_du_versement, solde,
                            libelle_frais)
    VALUES (p_provisoire, JSON_VALUE(v_ligne, '$[0]'), JSON_VALUE(v_ligne, '$[1]'), JSON_VALUE(v_ligne, '$[2]'),
            JSON_VALUE(v_ligne, '$[3]'), JSON_VALUE(v_ligne, '$[4]'),
            (SELECT F.libelle FROM frais_niveau FN INNER JOIN frais F ON F.id = FN.id_frais
             WHERE FN.id = JSON_VALUE(v_ligne, '$[0]')));
    SET v_ecrites = v_ecrites + ROW_COUNT();
    SET v_i = v_i + 1;
  END WHILE;
  SET v_i = 0;
  WHILE v_i < v_versements DO
    SET v_ligne = JSON_EXTRACT(p_versements, CONCAT('$[', v_i, ']'));
    INSERT INTO versement (numero_recu, id_tranche_eleve, montant)
    VALUES (p_provisoire, JSON_VALUE(v_ligne, '$[0]'), JSON_VALUE(v_ligne, '$[1]'));
    SET v_ecrites = v_ecrites + ROW_COUNT();
    SET v_i = v_i + 1;
  END WHILE;
  IF v_ecrites <> 1 + v_lignes + v_versements THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'La transaction a pris fin avant son écriture : l''opération est à refaire.';
  END IF;
END//

-- prendre_numeros(how many, OUT the last): moves the year's receipt counter on
-- by that many numbers, past both its last number and the highest receipt
-- held, and hands back the last of them (left in LAST_INSERT_ID() too).
-- Moving the counter takes the numbering lock, held until the caller's
-- transaction ends: every other cashier waits for it from there. The highest
-- receipt held is therefore read first, before the lock: every receipt
-- numbered here moves the counter, so one committed meanwhile by another
-- cashier is counted by it, and a number given meanwhile by any other means
-- fails on recu's key (1062). The year's last number (99999) is signalled.
CREATE PROCEDURE prendre_numeros(IN p_nombre INT, OUT p_dernier INT)
MODIFIES SQL DATA
SQL SECURITY INVOKER
BEGIN
  DECLARE v_plus_haut INT;
  DECLARE v_deplace INT;
  IF p_nombre < 1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Aucun reçu à numéroter.';
  END IF;
  -- Provisional numbers start with '~' and sort after every real one.
  SET v_plus_haut = COALESCE((SELECT CAST(LEFT(R.numero, 5) AS UNSIGNED) FROM recu R
                              WHERE R.numero < '~' ORDER BY R.numero DESC LIMIT 1), 0);
  REPEAT
    UPDATE compteur_recu
       SET dernier_numero = LAST_INSERT_ID(GREATEST(dernier_numero, v_plus_haut) + p_nombre)
     WHERE id = 1;
    SET v_deplace = ROW_COUNT();
    IF v_deplace < 1 THEN
      -- A new year has no counter row yet; made under an exclusive lock even
      -- when another cashier made it first, so two first receipts cannot
      -- deadlock on it. Then moved on as above.
      INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 0)
        ON DUPLICATE KEY UPDATE dernier_numero = dernier_numero;
    END IF;
  UNTIL v_deplace > 0 END REPEAT;
  SET p_dernier = LAST_INSERT_ID();
  IF p_dernier > 99999 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Le nombre maximal de reçus de l''année (99999) est atteint.';
  END IF;
END//

-- renommer_recu(provisional number, number, the clock's reading, lines,
-- payment rows, journal row): gives a receipt written under a provisional
-- number its own, with its fee lines, its payment rows and its journal row
-- (whose text names it), and dates the receipt and the journal row. Run
-- under the numbering lock: only these renames, which the triggers pass over
-- (no amount, state or student changes). A row count other than the one
-- announced is told as a transaction the server ended (1213), to be tried
-- again whole.
CREATE PROCEDURE renommer_recu(
  IN p_provisoire VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_numero     VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_maintenant DATETIME,
  IN p_lignes     INT,
  IN p_versements INT,
  IN p_journal    INT)
MODIFIES SQL DATA
SQL SECURITY INVOKER
BEGIN
  DECLARE v_renommees INT;
  UPDATE recu
     SET numero = p_numero,
         numero_quitancier = IF(numero_quitancier = p_provisoire, p_numero, numero_quitancier),
         `date` = DATE(p_maintenant),
         heure = MAKETIME(HOUR(p_maintenant), MINUTE(p_maintenant), 0)
   WHERE numero = p_provisoire;
  SET v_renommees = ROW_COUNT();
  UPDATE recu_frais SET numero_recu = p_numero WHERE numero_recu = p_provisoire;
  SET v_renommees = v_renommees + ROW_COUNT();
  UPDATE versement SET numero_recu = p_numero WHERE numero_recu = p_provisoire;
  SET v_renommees = v_renommees + ROW_COUNT();
  UPDATE journal
     SET libelle = REPLACE(libelle, p_provisoire, p_numero),
         `date` = DATE(p_maintenant),
         heure = MAKETIME(HOUR(p_maintenant), MINUTE(p_maintenant), 0)
   WHERE numero = p_journal;
  SET v_renommees = v_renommees + ROW_COUNT();
  IF v_renommees <> 1 + p_lignes + p_versements + IF(p_journal IS NULL, 0, 1) THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'Le reçu à numéroter a changé pendant son enregistrement : l''opération est à refaire.';
  END IF;
END//

-- numeroter_recu(provisional number, year digits, lines, payment rows, journal
-- row, OUT sequence): gives a receipt written under a provisional number the
-- year's next receipt number (prendre_numeros), with its fee lines, its
-- payment rows and its journal row, dated by one reading of the clock
-- (renommer_recu). Everything runs on the server in one call, the numbering
-- lock held from the counter to the end of the caller's transaction. The
-- number's five digits come back in the last parameter, and are left in
-- LAST_INSERT_ID() too. Refused outside a transaction.
CREATE PROCEDURE numeroter_recu(
  IN p_provisoire VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_annee      CHAR(2)     CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_lignes     INT,
  IN p_versements INT,
  IN p_journal    INT,
  OUT p_sequence  INT)
MODIFIES SQL DATA
SQL SECURITY INVOKER
BEGIN
  DECLARE v_sequence INT;
  IF @@in_transaction = 0 THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'Un reçu ne se numérote que dans une transaction.';
  END IF;
  CALL prendre_numeros(1, v_sequence);
  SET p_sequence = v_sequence;
  CALL renommer_recu(p_provisoire, CONCAT(LPAD(v_sequence, 5, '0'), '/', p_annee), NOW(), p_lignes, p_versements,
                     p_journal);
END//

-- valider_recus(receipts, year digits, OUT last sequence): numbers, in the
-- order given, receipts written in the caller's transaction under
-- provisional numbers (a group's, one per member), and commits. The
-- receipts come as a JSON array of [provisional number, lines, payment rows,
-- journal row or null]. Their numbers follow each other, from the counter
-- moved once for all of them, and one reading of the clock dates them all:
-- the numbering lock is taken at the end of the transaction and held for
-- these renames alone, and the commit releases it on the server before the
-- reply leaves. The last number's five digits come back in the last
-- parameter, and are left in LAST_INSERT_ID() too, as numeroter_recu leaves
-- its one. Refused outside a transaction (1213).
CREATE PROCEDURE valider_recus(
  IN p_recus      TEXT        CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_annee      CHAR(2)     CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  OUT p_dernier   INT)
MODIFIES SQL DATA
SQL SECURITY INVOKER
BEGIN
  DECLARE v_nombre INT DEFAULT COALESCE(JSON_LENGTH(p_recus), 0);
  DECLARE v_premier INT;
  DECLARE v_maintenant DATETIME;
  DECLARE v_i INT DEFAULT 0;
  DECLARE v_recu TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
  IF @@in_transaction = 0 THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'La transaction a pris fin avant son écriture : l''opération est à refaire.';
  END IF;
  CALL prendre_numeros(v_nombre, p_dernier);
  SET v_premier = p_dernier - v_nombre + 1;
  SET v_maintenant = NOW();
  WHILE v_i < v_nombre DO
    SET v_recu = JSON_EXTRACT(p_recus, CONCAT('$[', v_i, ']'));
    CALL renommer_recu(JSON_VALUE(v_recu, '$[0]'), CONCAT(LPAD(v_premier + v_i, 5, '0'), '/', p_annee),
                       v_maintenant, JSON_VALUE(v_recu, '$[1]'), JSON_VALUE(v_recu, '$[2]'),
                       JSON_VALUE(v_recu, '$[3]'));
    SET v_i = v_i + 1;
  END WHILE;
  COMMIT;
END//

-- enregistrer_versement(provisional number, year digits, lines, payment rows,
-- student, his standing, his paid total's change, login, journal text,
-- workstation, operation, domain, OUT sequence): ends a payment's transaction
-- in one call. It records the student's standing and a journal row (its text
-- holds the provisional number, which the numbering replaces), numbers the
-- receipt as numeroter_recu does and commits. The numbering lock is then
-- released on the server before the reply leaves, not after a round trip to
-- the cashier's workstation. An empty login writes no journal row. A write
-- that finds no transaction (never opened, or ended by the server) writes
-- nothing and is told as 1213, as the program's own statements tell it.
CREATE PROCEDURE enregistrer_versement(
  IN p_provisoire VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_annee      CHAR(2)     CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_lignes     INT,
  IN p_versements INT,
  IN p_mat        VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_en_regle   CHAR(1)     CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_montant    DECIMAL(15,2),
  IN p_login      VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_libelle    TEXT        CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_poste      VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_operation  VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_domaine    VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  OUT p_sequence  INT)
MODIFIES SQL DATA
SQL SECURITY INVOKER
BEGIN
  DECLARE v_journal INT DEFAULT NULL;
  DECLARE v_ecrites INT;
  DECLARE v_attendues INT DEFAULT 1;
  -- Only inside the transaction: outside, it writes nothing (checked once, as
  -- in ecrire_recu).
  IF @@in_transaction = 0 THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'La transaction a pris fin avant son écriture : l''opération est à refaire.';
  END IF;
  UPDATE eleve SET en_regle = p_en_regle, montant_verse = montant_verse + p_montant WHERE mat = p_mat;
  SET v_ecrites = ROW_COUNT();
  IF COALESCE(p_login, '') <> '' THEN
    INSERT INTO journal (utilisateur, libelle, poste, operation, domaine, `date`, heure)
    VALUES (p_login, p_libelle, p_poste, p_operation, p_domaine, NULL, NULL);
    SET v_ecrites = v_ecrites + ROW_COUNT();
    SET v_attendues = 2;
    SET v_journal = LAST_INSERT_ID();
  END IF;
  IF v_ecrites <> v_attendues THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'La transaction a pris fin avant son écriture : l''opération est à refaire.';
  END IF;
  CALL numeroter_recu(p_provisoire, p_annee, p_lignes, p_versements, v_journal, p_sequence);
  COMMIT;
END//

-- enregistrer_paiement(the receipt as ecrire_recu takes it, year digits, his
-- standing, his paid total's change, the journal row's login and text,
-- workstation, operation, domain, OUT sequence): a whole payment's writes in
-- one call, ecrire_recu then enregistrer_versement, which commits. The
-- receipt's rows are written before the numbering lock is taken, as with the
-- two calls; one call saves the payment a round trip to the server and back.
CREATE PROCEDURE enregistrer_paiement(
  IN p_provisoire VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_net        DECIMAL(15,2),
  IN p_montant    DECIMAL(15,2),
  IN p_deja_verse DECIMAL(15,2),
  IN p_solde      DECIMAL(15,2),
  IN p_solde_autres DECIMAL(15,2),
  IN p_reduction  DECIMAL(15,2),
  IN p_mat        VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_login      VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_quitancier VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_banque     INT,
  IN p_lignes     TEXT        CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_versements TEXT        CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_annee      CHAR(2)     CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_en_regle   CHAR(1)     CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_verse      DECIMAL(15,2),
  IN p_journal_login VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_libelle    TEXT        CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_poste      VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_operation  VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  IN p_domaine    VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,
  OUT p_sequence  INT)
MODIFIES SQL DATA
SQL SECURITY INVOKER
BEGIN
  CALL ecrire_recu(p_provisoire, p_net, p_montant, p_deja_verse, p_solde, p_solde_autres, p_reduction, p_mat, p_login,
                   p_quitancier, p_banque, p_lignes, p_versements);
  CALL enregistrer_versement(p_provisoire, p_annee, COALESCE(JSON_LENGTH(p_lignes), 0),
                             COALESCE(JSON_LENGTH(p_versements), 0), p_mat, p_en_regle, p_verse,
                             p_journal_login, p_libelle, p_poste, p_operation, p_domaine, p_sequence);
END//

DELIMITER ;

-- ---------------------------------------------------------------------------
-- Class head counts
-- ---------------------------------------------------------------------------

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

-- ---------------------------------------------------------------------------
-- Balance summary
-- ---------------------------------------------------------------------------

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

-- The copies of tables this server keeps in its table cache that no
-- statement is using, closed, so that the next statement opens its tables
-- afresh and reads their triggers whole. On a Galera node, another node's
-- conflicting write kills a transaction at any moment: when that moment
-- falls while its statement opens a table and reads its triggers, the server
-- stops reading them, keeps that copy of the table in its cache with its
-- triggers marked unreadable, and refuses every later write that meets the
-- copy ("Trigger ... has an error in its body"). The program calls this after
-- such a refusal, then tries the save again.
-- Setting the cache's size to the size it has closes every unused copy and
-- nothing else: it takes no lock on any table and waits for no one. Closing
-- the tables by name (FLUSH TABLES) would wait for every transaction using
-- them and make the node's replication threads, which hold some of these
-- tables while they open the others, fail with a deadlock on a write set the
-- other nodes committed: the node then declares itself inconsistent and
-- leaves the cluster. It runs with the rights of the account that loaded
-- this file (a server setting needs SUPER, which the program's account has
-- not), on this node only, and changes no row.
CREATE PROCEDURE recharger_declencheurs()
SQL SECURITY DEFINER
SET GLOBAL table_open_cache = @@GLOBAL.table_open_cache;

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
CREATE TABLE verse_tranche_eleve (
  id_tranche_eleve INT           NOT NULL,   -- tranche_eleve.id
  verse            DECIMAL(15,2) NOT NULL DEFAULT 0,
  verse_par_lui    DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_tranche_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Version of this schema
-- ---------------------------------------------------------------------------

-- The shape of the year database as this file makes it. The program refuses
-- at login a year whose version is older than it needs (or that has none:
-- made before it), and tools/upgrade-year.sh brings such a year to this
-- file's shape. Kept last: the upgrade drops it first and creates it again
-- once everything else is in place, so that a year whose upgrade stopped on
-- the way is refused rather than half read. Raise it with every change of
-- this file's tables, columns, keys, triggers or routines.
CREATE FUNCTION version_schema() RETURNS INT
DETERMINISTIC
NO SQL
SQL SECURITY INVOKER
RETURN 6;
