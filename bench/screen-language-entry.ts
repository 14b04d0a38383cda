// Speed of the screen language (run by bench/bench-screen-language under
// Node; reports, never asserts):
//   - one million evaluations of an expression over changing contexts, beside
//     json-logic-js applying the same test written as a rule;
//   - interpolateTemplate on a 1 KB template with 50 placeholders.
import jsonLogic from 'json-logic-js';
import { evaluateExpression, interpolateTemplate } from '../ui/screen/language/index';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

// The same contexts for both, varied so neither side sees one repeated value.
const contexts = Array.from({ length: 1024 }, (_, i) => ({ count: i % 5, name: i % 3 === 0 ? 'x' : `n${i}`, state: { i } }));
const expression = "${count} > 2 && {name} == 'x'";
const rule = { and: [{ '>': [{ var: 'count' }, 2] }, { '==': [{ var: 'name' }, 'x'] }] };

// Both must agree before anything is timed.
for (const context of contexts) {
  if (evaluateExpression(expression, context) !== Boolean(jsonLogic.apply(rule, context))) throw new Error('results differ');
}

const evaluations = 1_000_000;
function rate(evaluate: (context: (typeof contexts)[number]) => unknown): number {
  const begin = performance.now();
  let sink = 0;
  for (let i = 0; i < evaluations; i++) if (evaluate(contexts[i & 1023]!)) sink++;
  const seconds = (performance.now() - begin) / 1000;
  if (sink < 0) console.log(sink);
  return evaluations / seconds;
}

const ours: number[] = [];
const theirs: number[] = [];
for (let round = 0; round < 7; round++) {
  ours.push(rate((context) => evaluateExpression(expression, context)));
  theirs.push(rate((context) => jsonLogic.apply(rule, context)));
}
const oursMedian = median(ours);
const theirsMedian = median(theirs);
console.log(`expression ${expression} (median of 7 runs of 1,000,000):`);
console.log(`  evaluateExpression:  ${(oursMedian / 1e6).toFixed(2)} M evaluations/s`);
console.log(`  json-logic-js apply: ${(theirsMedian / 1e6).toFixed(2)} M evaluations/s`);
console.log(`  ratio (ours / json-logic-js): ${(oursMedian / theirsMedian).toFixed(2)}`);

// About 1 KB: 50 placeholders of several kinds between literal text.
const paths = ['name', 'count', 'user.email', 'rows.0.title', '$.rows.length', '/user/name', 'missing', 'tags'];
const template = Array.from({ length: 50 }, (_, i) => `item ${i}: {{ ${paths[i % paths.length]} }};`).join(' ');
const templateContext = {
  name: 'Ada',
  count: 42,
  user: { email: 'ada@example.org', name: 'Ada L.' },
  rows: [{ title: 'First' }, { title: 'Second' }],
  tags: ['a', 'b', 'c'],
};
const perCall: number[] = [];
for (let round = 0; round < 21; round++) {
  const calls = 2000;
  const begin = performance.now();
  for (let i = 0; i < calls; i++) interpolateTemplate(template, templateContext);
  perCall.push(((performance.now() - begin) * 1000) / calls);
}
console.log(`interpolateTemplate, ${template.length}-character template with 50 placeholders: median ${median(perCall).toFixed(2)} us per call`);
