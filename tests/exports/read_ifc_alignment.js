// Reads an IFC file with the web-ifc library and prints what it finds of the alignments as JSON:
// the schema and, per alignment, each horizontal segment's points (x, y) and its notes.
//
// Usage: node read_ifc_alignment.js WEB_IFC_PREFIX FILE.ifc
//   WEB_IFC_PREFIX: the folder `npm install --prefix` installed web-ifc into.
"use strict";

const fs = require("fs");
const path = require("path");

async function main() {
  const [prefix, file] = process.argv.slice(2);
  if (!prefix || !file) {
    throw new Error("usage: node read_ifc_alignment.js WEB_IFC_PREFIX FILE.ifc");
  }
  const WebIFC = require(path.join(prefix, "node_modules", "web-ifc", "web-ifc-api-node.js"));
  const api = new WebIFC.IfcAPI();
  await api.Init();
  const model = api.OpenModel(new Uint8Array(fs.readFileSync(file)));
  if (model < 0) throw new Error("web-ifc cannot open " + file);
  const out = {
    schema: api.GetModelSchema(model),
    alignments: api.GetAllAlignments(model).map((a) => ({
      horizontal: a.horizontal.map((c) => ({
        points: c.points.map((p) => [p.x, p.y]),
        data: c.data,
      })),
    })),
  };
  api.CloseModel(model);
  process.stdout.write(JSON.stringify(out) + "\n");
}

main().catch((e) => {
  process.stderr.write("read_ifc_alignment: " + (e && e.message ? e.message : String(e)) + "\n");
  process.exit(1);
});
