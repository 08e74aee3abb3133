-- The name-day table of nevnap.abs. kulcs is the name folded to lower case
-- (accented capitals included), so a look-up through idxnev ignores letter case.
PRAGMA journal_mode = DELETE;

CREATE TABLE nevnap (
    nev   VARCHAR(40) NOT NULL COLLATE NOCASE,
    nap   VARCHAR(120),
    kulcs VARCHAR(40) NOT NULL
);
CREATE INDEX idxnev ON nevnap (kulcs);
