#!/usr/bin/env bash
# Makes a clipboard history store of COUNT pinned items (pinned, so that retention keeps them
# all) as years of copying leave it: mostly texts, some rich texts, small pictures and GIFs,
# one a minute up to now, newest last. Used by bench/clipboard-scale.sh; by hand to try the app
# with a big history.
# Usage: bench/clipboard-seed.sh STORE COUNT
set -eu
store=$1 count=$2
rm -f "$store" "$store-wal" "$store-shm"
mkdir -p "$(dirname "$store")"
png=$(printf 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==' |
  base64 -d | od -An -tx1 | tr -d ' \n')
gif=$(printf 'R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=' | base64 -d | od -An -tx1 | tr -d ' \n')
sqlite3 "$store" >/dev/null <<SQL
PRAGMA journal_mode = WAL;
CREATE TABLE clip_items (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, text TEXT NOT NULL,
  image_data BLOB, rich_text_data BLOB, is_starred INTEGER NOT NULL, created_at REAL NOT NULL,
  uuid TEXT NOT NULL, stored_bytes INTEGER NOT NULL);
PRAGMA user_version = 1;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $count - 1),
rows(i, kind, text, image, rich) AS (
  SELECT i,
    CASE i % 10 WHEN 3 THEN 'richText' WHEN 7 THEN 'richText' WHEN 5 THEN 'image'
                WHEN 9 THEN 'gif' ELSE 'text' END,
    CASE WHEN i % 10 IN (5, 9) THEN ''
         WHEN i % 10 IN (3, 7) THEN printf('Meeting notes %d' || char(10) ||
                                           'agenda and follow-ups for the week', i)
         ELSE printf('Copied line %d: the quick brown fox jumps over the lazy dog', i) END,
    CASE i % 10 WHEN 5 THEN x'$png' WHEN 9 THEN x'$gif' END,
    CASE WHEN i % 10 IN (3, 7) THEN CAST(printf('{\\rtf1\\ansi {\\b Meeting notes %d}\\par agenda' ||
                                                ' and follow-ups for the week}', i) AS BLOB) END
  FROM n)
INSERT INTO clip_items (kind, text, image_data, rich_text_data, is_starred, created_at, uuid,
                        stored_bytes)
SELECT kind, text, image, rich, 1,
  (strftime('%s', 'now') - 978307200) - 60.0 * ($count - i),
  lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) ||
        '-a' || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6))),
  coalesce(length(image), length(rich), length(CAST(text AS BLOB)))
FROM rows;
SQL
