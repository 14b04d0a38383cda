// The form state a form element gives the form components inside it: client
// side only, no validators, kept after a submit.

import { superForm } from 'sveltekit-superforms';

export type NodeForm = ReturnType<typeof createNodeForm>;

/** Call during component set-up. */
export function createNodeForm() {
  return superForm({} as Record<string, unknown>, {
    SPA: true,
    validators: false,
    resetForm: false,
    warnings: { duplicateId: false },
  });
}
