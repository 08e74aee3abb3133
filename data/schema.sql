-- The tables, indexes and initial settings of a new zirpa.abs.
-- Moments are REAL day counts since 1899-12-30 with the time of day as the
-- fraction; a date holds whole days, a time the fraction alone.
PRAGMA journal_mode = WAL;

CREATE TABLE todo (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    letrehozva         DATETIME,
    leiras             VARCHAR(255),
    elintezve          DATETIME,
    ugyintezo          VARCHAR(20),
    tip                SMALLINT,
    datum_tol          DATE,
    ido_tol            TIME,
    datum_ig           DATE,
    ido_ig             TIME,
    prioritas          SMALLINT,
    kategoria          INTEGER,
    duration           INTEGER DEFAULT 0,
    ism_tip            INTEGER,
    ism_ho             INTEGER,
    ism_ho_ig          INTEGER,
    ism_nap            INTEGER,
    ism_nap_ig         INTEGER,
    ism_hetnap         INTEGER,
    ism_hetnap_ig      INTEGER,
    ism_hn1            BOOLEAN,
    ism_hn2            BOOLEAN,
    ism_hn3            BOOLEAN,
    ism_hn4            BOOLEAN,
    ism_hn5            BOOLEAN,
    ism_hn6            BOOLEAN,
    ism_hn7            BOOLEAN,
    alapjan            INTEGER,
    alert_tip          INTEGER,
    alert_elotte       INTEGER,
    alert_nappalelotte INTEGER DEFAULT 1,
    alert_ido          TIME,
    alert_next         DATETIME,
    alert_volt         BOOLEAN,
    hang               BLOB,
    run                VARCHAR(1024),
    uid                VARCHAR(255),
    ablakid            INTEGER DEFAULT NULL
);

CREATE INDEX idxUid ON todo (uid);
CREATE INDEX idxAblakid ON todo (ablakid);
-- The earliest pending alert and the alert dispatch read only this part of the table.
CREATE INDEX idxAlertPending ON todo (alert_next) WHERE elintezve IS NULL AND alert_next IS NOT NULL;
-- Later occurrences of a series find their first to-do through alapjan.
CREATE INDEX idxAlapjan ON todo (alapjan);
CREATE INDEX idxKategoria ON todo (kategoria);
-- The list in its default order, pending to-dos only or all, is read from this
-- index alone: its first columns are the order's own expressions (with the
-- far-future moment the list sorts missing values as), the rest are what the
-- filters and the summary read. A pending-only list seeks the first column's
-- far-future value.
CREATE INDEX idxListByDeadline ON todo (COALESCE(elintezve, 2958465.0) DESC,
    COALESCE(datum_ig, 2958465.0), ido_ig, prioritas DESC,
    elintezve, datum_tol, datum_ig, kategoria, duration);

-- The description and the clerk in upper case (the connection's UPPER knows
-- accented letters), which the list's text filters search instead of folding
-- every row's text again; the triggers keep them for every writer of todo.
CREATE TABLE todo_search (
    id        INTEGER PRIMARY KEY,
    leiras    TEXT,
    ugyintezo TEXT
);
CREATE TRIGGER IF NOT EXISTS trgTodoSearchInsert AFTER INSERT ON todo
BEGIN
    INSERT OR REPLACE INTO todo_search (id, leiras, ugyintezo)
        VALUES (NEW.id, UPPER(NEW.leiras), UPPER(NEW.ugyintezo));
END;
CREATE TRIGGER IF NOT EXISTS trgTodoSearchUpdate AFTER UPDATE OF id, leiras, ugyintezo ON todo
BEGIN
    DELETE FROM todo_search WHERE id = OLD.id;
    INSERT OR REPLACE INTO todo_search (id, leiras, ugyintezo)
        VALUES (NEW.id, UPPER(NEW.leiras), UPPER(NEW.ugyintezo));
END;
CREATE TRIGGER IF NOT EXISTS trgTodoSearchDelete AFTER DELETE ON todo
BEGIN
    DELETE FROM todo_search WHERE id = OLD.id;
END;

CREATE TABLE kategoria (
    id  INTEGER PRIMARY KEY AUTOINCREMENT,
    nev VARCHAR(20),
    kep INTEGER,
    ord INTEGER
);

CREATE TABLE setup (
    nev       VARCHAR(40) NOT NULL,
    tipus     VARCHAR(10),
    v_logical BOOLEAN,
    v_string  VARCHAR(255),
    v_integer INTEGER,
    v_memo    TEXT
);
CREATE UNIQUE INDEX idxSetupNev ON setup (nev);

INSERT INTO setup (nev, tipus, v_logical) VALUES ('autorun', 'logical', 0);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('frissit_inditaskor', 'logical', 0);
-- The update server: the check asks <address>/vercheck.php, the download is <address>/download.php.
INSERT INTO setup (nev, tipus, v_string) VALUES ('frissit_cim', 'string', 'https://zirpa.invalid');
INSERT INTO setup (nev, tipus, v_logical) VALUES ('hangok', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('kilepes_kerdes', 'logical', 0);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('csak_lekicsinyites', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('hint', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('statusbar', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('applog', 'logical', 0);
-- The first start fills in the ids of its categories "ünnep" and "futtatás".
INSERT INTO setup (nev, tipus, v_integer) VALUES ('nevnap_kategoria', 'integer', 0);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('futtatas_kategoria', 'integer', 0);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('munkaido_start', 'integer', 8);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('munkaido_end', 'integer', 16);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('nezet_inditas', 'integer', 0);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('mutat_barmikor', 'logical', 0);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('mutat_alert_heti', 'logical', 0);
-- Desktop notifications, one window for alerts due together, Hungarian holidays.
INSERT INTO setup (nev, tipus, v_logical) VALUES ('asztali_ertesites', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('elmaradt_osszesito', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('unnepnapok', 'logical', 1);
-- 0: the first start takes the language from defaults.ini.
INSERT INTO setup (nev, tipus, v_integer) VALUES ('lang', 'integer', 0);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('reg_ver', 'integer', 220);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('reg_dl', 'logical', 0);
