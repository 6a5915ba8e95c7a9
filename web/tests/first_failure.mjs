// A reporter for `node --test` that says the first failure as soon as it is known and ends the run
// there: its file, its test and its error, instead of every test of every file run to the end first.
// The runner itself ends on SIGTERM, stopping the test files still running (their browsers with them).
import { inspect } from 'node:util';

export default async function* firstFailure(source) {
  let said = false;
  // Reads on to the runner's end: a reporter that stops reading would break the runner's stream.
  for await (const event of source) {
    if (said || event.type !== 'test:fail' || event.data.todo) continue;
    said = true;
    const { name, file, details } = event.data;
    const error = details?.error?.cause ?? details?.error;
    yield `\nfirst failure: ${name}${file ? ` (${file})` : ''}\n${inspect(error, { depth: 4 })}\n`;
    process.exitCode = 1;
    process.kill(process.pid, 'SIGTERM');
  }
}
