// Progress put in the page's storage before the game starts: an SQLite file of the
// progress store, made by Python's sqlite3, written where the page keeps its data folder
// (emscripten's IndexedDB file system: database "/data", store "FILE_DATA").
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const KIND_INT = 1;

const MAKE_STORE = `
import sqlite3, sys, json
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
           "int_value INTEGER, float_value, text_value TEXT)")
for key, value in json.loads(sys.argv[2]).items():
    db.execute("INSERT INTO settings VALUES(?, ${KIND_INT}, ?, NULL, NULL)", (key, value))
db.commit()
db.close()
`;

// A store file holding the whole numbers in `ints` ({key: value}).
export function storeFile(ints) {
  const dir = mkdtempSync(join(tmpdir(), 'tidewell-store-'));
  const file = join(dir, 'progress.db');
  const run = spawnSync('python3', ['-c', MAKE_STORE, file, JSON.stringify(ints)], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error('could not make the store: ' + run.stderr);
  const bytes = readFileSync(file);
  rmSync(dir, { recursive: true });
  return bytes;
}

// Writes `bytes` as the page's progress store; `page` must be on the game's origin.
export async function seedStore(page, bytes) {
  await page.evaluate(
    (data) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/data', 21);
        open.onupgradeneeded = () => {
          const store = open.result.createObjectStore('FILE_DATA');
          store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
          const contents = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
          tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents }, '/data/progress.db');
          tx.oncomplete = () => {
            open.result.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    bytes.toString('base64'),
  );
}
