// Form parts over formsnap and sveltekit-superforms. `Label` is the library's
// label tied to a control; a label used without a control is a widget of its own.
import Button from './FormButton.svelte';
import Control from './FormControl.svelte';
import Description from './FormDescription.svelte';
import ElementField from './FormElementField.svelte';
import Field from './FormField.svelte';
import FieldErrors from './FormFieldErrors.svelte';
import Label from './FormFieldLabel.svelte';
import Fieldset from './FormFieldset.svelte';
import Legend from './FormLegend.svelte';

export { Button, Control, Description, ElementField, Field, FieldErrors, Fieldset, Label, Legend };
