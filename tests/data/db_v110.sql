-- A diary as version 1.10 left it: no uid, duration, alert_nappalelotte or
-- ablakid fields, no indexes, and only the settings of that version.
CREATE TABLE todo (
    id INTEGER PRIMARY KEY AUTOINCREMENT, letrehozva DATETIME, leiras VARCHAR(255),
    elintezve DATETIME, ugyintezo VARCHAR(20), tip SMALLINT, datum_tol DATE, ido_tol TIME,
    datum_ig DATE, ido_ig TIME, prioritas SMALLINT, kategoria INTEGER, ism_tip INTEGER,
    ism_ho INTEGER, ism_ho_ig INTEGER, ism_nap INTEGER, ism_nap_ig INTEGER, ism_hetnap INTEGER,
    ism_hetnap_ig INTEGER, ism_hn1 BOOLEAN, ism_hn2 BOOLEAN, ism_hn3 BOOLEAN, ism_hn4 BOOLEAN,
    ism_hn5 BOOLEAN, ism_hn6 BOOLEAN, ism_hn7 BOOLEAN, alapjan INTEGER, alert_tip INTEGER,
    alert_elotte INTEGER, alert_ido TIME, alert_next DATETIME, alert_volt BOOLEAN, hang BLOB,
    run VARCHAR(1024)
);
CREATE TABLE kategoria (id INTEGER PRIMARY KEY AUTOINCREMENT, nev VARCHAR(20), kep INTEGER, ord INTEGER);
CREATE TABLE setup (nev VARCHAR(40), tipus VARCHAR(10), v_logical BOOLEAN, v_string VARCHAR(255),
                    v_integer INTEGER, v_memo TEXT);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('autorun', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('frissit_inditaskor', 'logical', 0);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('hangok', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('kilepes_kerdes', 'logical', 1);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('hint', 'logical', 1);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('nevnap_kategoria', 'integer', 1);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('futtatas_kategoria', 'integer', 2);
INSERT INTO setup (nev, tipus, v_integer) VALUES ('reg_ver', 'integer', 110);
INSERT INTO setup (nev, tipus, v_logical) VALUES ('reg_dl', 'logical', 1);
INSERT INTO kategoria (nev, kep, ord) VALUES ('ünnep', 103, 1);
INSERT INTO todo (leiras, tip, datum_tol, ido_tol, datum_ig, ido_ig, prioritas, kategoria)
    VALUES ('Régi teendő', 1, 45000, 0, 45000, 0.99998842592, 3, 1);
